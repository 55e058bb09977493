// Gameplay scene: the red-line warning with its flashes, the hint on a prop
// button while it runs, and the banner that announces the last ten shots.
#include "FlowRules.h"
#include "GameLayer.h"
#include "GameLayerShared.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
const int kWarningLeftTag = 25;
const int kWarningRightTag = 26;
const int kPropHintActionTag = 41;
const int kLeftTenBannerTag = 39;
// Prop bar buttons a warning may point at: time stop, recovery, through (twice as likely).
const int kHintButtonTags[4] = {18, 19, 14, 14};
}  // namespace

float GameLayer::lowestBubbleLineY() { return lowestBubblePoint(m_arrBubble, m_nMaxRow, m_fScrollOffset).y; }

void GameLayer::judgeIsNearRedLine() {
    float y = lowestBubbleLineY();
    if (isDecided() || m_bWarningPlaying) return;
    RedLineState state = redLineStateFor(y);
    if (state == REDLINE_WARN) {
        playWarningEffect();
        if (m_pRedLine && !m_pRedLine->isVisible()) m_pRedLine->setVisible(true);
    }
    // A bomb about to go off warns however far the bubbles are from the line.
    if (m_iBombDelayTime <= kBombWarningSeconds) playWarningEffect();
    if (state == REDLINE_HIDE && m_pRedLine && m_pRedLine->isVisible()) m_pRedLine->setVisible(false);
}

void GameLayer::playWarningEffect() {
    m_bWarningPlaying = true;
    ++m_iWarningFlashes;
    const struct { float x; float rotation; int tag; } sides[] = {
        {135.f, 0.f, kWarningLeftTag}, {405.f, 180.f, kWarningRightTag}};
    for (const auto& side : sides) {
        Sprite* flash = frameSprite("warning_red_bc.png");
        flash->setPosition(side.x, 480);
        flash->setRotation(side.rotation);
        flash->setOpacity(0);
        addChild(flash, 0, side.tag);
        // Only the left flash ends the warning: one end per flash pair.
        FiniteTimeAction* end = side.tag == kWarningLeftTag
                                    ? CallFunc::create(this, callfunc_selector(GameLayer::playWarningEffectCallBack))
                                    : nullptr;
        flash->runAction(Sequence::create(DelayTime::create(0.35f), EaseSineOut::create(FadeIn::create(0.7f)),
                                          DelayTime::create(0.35f), EaseSineIn::create(FadeOut::create(0.7f)), end,
                                          nullptr));
    }
    if (!m_bGameRunning || !m_pPropMenu) return;
    engine::srand(static_cast<unsigned int>(engine::timeNow()));
    Node* button = m_pPropMenu->getChildByTag(kHintButtonTags[engine::rand() % 4]);
    if (!button) return;
    // A hint still pulsing is replaced, not stacked: the button ends at its own size.
    button->stopActionByTag(kPropHintActionTag);
    button->setScale(1.0f);
    Action* pulse = Repeat::create(
        Sequence::create(ScaleTo::create(0.15f, 1.2f), ScaleTo::create(0.15f, 1.0f), nullptr), 4);
    pulse->setTag(kPropHintActionTag);
    button->runAction(pulse);
}

void GameLayer::playWarningEffectCallBack() {
    removeChildByTag(kWarningLeftTag, true);
    removeChildByTag(kWarningRightTag, true);
    m_bWarningPlaying = false;
}

void GameLayer::playLeftTenShootBubble() {
    if (isDecided() || m_bPaused) return;
    ++m_iLeftTenWarnings;
    Sprite* banner = frameSprite("lefttensprite_back.png");
    banner->setPosition(270, 0);
    banner->setScaleY(0.2f);
    banner->setOpacity(0);
    addChild(banner, 3, kLeftTenBannerTag);
    banner->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.5f, 1.0f, 0.4f), FadeIn::create(0.5f), MoveTo::create(0.5f, Vec2(270, 410)),
                      nullptr),
        ScaleTo::create(0.5f, 1.0f, 1.0f),
        CallFuncN::create(this, (SEL_CallFuncN)&GameLayer::playLeftTenShootBubbleCallBack), DelayTime::create(0.1f),
        Spawn::create(ScaleTo::create(0.3f, 1.0f, 0.5f), FadeOut::create(0.3f), MoveTo::create(0.3f, Vec2(270, 510)),
                      nullptr),
        CallFuncN::create(this, (SEL_CallFuncN)&GameLayer::removeActionFinishedSprite), nullptr));
}

void GameLayer::playLeftTenShootBubbleCallBack(Node* node) {
    if (!node) return;
    Sprite* title = frameSprite("lefttensprite_title.png");
    Rect box = node->boundingBox();
    title->setPosition(box.size.width * 0.5f, box.size.height * 0.5f);
    title->setScale(0.5f);
    node->addChild(title);
    title->runAction(Sequence::create(ScaleTo::create(0.3f, 1.0f), TintTo::create(0.2f, 255, 0, 0),
                                      TintTo::create(0.2f, 255, 255, 255), ScaleTo::create(0.3f, 0.5f), nullptr));
}
