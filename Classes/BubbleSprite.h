// Every bubble the player sees: a node with up to five stacked child sprites
// (animal, overlay, attachment, shield, tail) built from a cell's code list,
// and the short animations a bubble plays. No board position, no rules.
#pragma once
#include <vector>
#include "BubbleTypes.h"
#include "engine/Node.h"

namespace engine { class Sprite; class ActionInterval; }

class BubbleSprite : public engine::Node {
public:
    // Launcher bubble (ready and next bubble, victory show).
    static BubbleSprite* create(int code);
    // Board bubble from a cell's code list; an empty list gives an invisible placeholder.
    static BubbleSprite* create(const std::vector<int>& codes);

    bool init() override;
    ~BubbleSprite() override;

    int getSpriteFlag() const { return m_iSpriteFlag; }
    // The expression animation (0 Angry, 1 Smile, 2 Sorrow, 3 Wink) for the
    // caller to run on m_pElfSprite; nullptr without animal or frames.
    engine::ActionInterval* playElfAnimation(int expression);
    void removeBuf();
    void playBuffAction(int colour);
    void addRupture();
    void addBubble();
    void playTailAction();
    void playLeisureAction();
    void playCollisionAction(float angle);
    void playCollisionerAction(float angle);
    void setPropType(PROP_TYPE prop);

    // Action call-backs.
    void playLeisureActionCallBack();
    void playTailAnimateRepeatAction();
    void setPropTypeCallBack();
    void removeAnimalAciton();

    // The frame name of a cell code, or nullptr for a code without a picture.
    static const char* frameNameForCode(int code);
    // The repeating overlay animation of codes 7, 10, 11 and 12; nullptr otherwise.
    static engine::ActionInterval* getBuffAnimation(int code);

    int m_iPropType = 0;
    int m_iSpriteFlag = -1;
    int m_iBuffType = -1;
    engine::Sprite* m_pElfSprite = nullptr;
    engine::Sprite* m_pBuffSprite = nullptr;
    engine::Sprite* m_pAttachSprite = nullptr;
    engine::Sprite* m_pShieldSprite = nullptr;
    engine::Sprite* m_pTailSprite = nullptr;
    bool m_bActionPlaying = false;

protected:
    BubbleSprite() = default;
    bool initLauncher(int code);
    bool initBoard(const std::vector<int>& codes);
    void setOverlay(const char* frame, int buffType);
    void clearOverlay();
    void removeAttachment();
    engine::ActionInterval* makeBump(float angle, float distance);
    void bump(float angle, float distance, bool stopOverlay);
    void restartBump(engine::Sprite* layer);
    void clearActionPlaying();
};
