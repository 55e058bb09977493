// One finger on the screen, in design units (origin bottom left, y up), and the
// event placeholder handed along with touches.
#pragma once
#include "Ref.h"
#include "Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    int getID() const { return m_iId; }
    Vec2 getLocation() const { return m_obPoint; }
    Vec2 getPreviousLocation() const { return m_obPrevPoint; }
    Vec2 getStartLocation() const { return m_obStartPoint; }
    Vec2 getDelta() const { return m_obPoint - m_obPrevPoint; }
    // The first call for a touch sets its start location as well.
    void setTouchInfo(int id, float x, float y);

private:
    int m_iId = 0;
    bool m_bStarted = false;
    Vec2 m_obPoint, m_obPrevPoint, m_obStartPoint;
};

class Event {
public:
    Event() = default;
};

}  // namespace engine
