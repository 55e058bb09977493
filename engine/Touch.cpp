// Touch bookkeeping: current, previous and start location of one finger.
#include "Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, float x, float y) {
    m_iId = id;
    m_obPrevPoint = m_bStarted ? m_obPoint : Vec2(x, y);
    m_obPoint = Vec2(x, y);
    if (!m_bStarted) {
        m_obStartPoint = m_obPoint;
        m_bStarted = true;
    }
}

}  // namespace engine
