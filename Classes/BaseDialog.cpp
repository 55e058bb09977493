// The dialogs' shared base: the slide into view and the buttons that leave the
// level (Return, Replay, Next), guarded by the scene-change gate.
#include "BaseDialog.h"
#include "AppDelegate.h"
#include "DialogRules.h"
#include "DynamicMenuItem.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "XmlManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

using namespace engine;

BaseDialog::BaseDialog() = default;
BaseDialog::BaseDialog(short popMode) : m_sPopMode(popMode) {}
BaseDialog::~BaseDialog() = default;

bool BaseDialog::init() {
    if (!Node::init()) return false;
    // A fade of the whole dialog reaches every picture on it.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void BaseDialog::onEnter() { Node::onEnter(); }

void BaseDialog::popUp() {
    ActionInterval* slide = MoveBy::create(kPopUpDuration, Vec2(0.f, -kPopUpDistance));
    FiniteTimeAction* eased = nullptr;
    FiniteTimeAction* then = nullptr;
    switch (m_sPopMode) {
    case 3:
        eased = EaseSineIn::create(slide);
        break;
    case 4:
        eased = EaseBackOut::create(slide);
        break;
    case 5:
        log("EASE_BACKINOUT");
        eased = EaseSineIn::create(slide);
        then = CallFunc::create(this, callfunc_selector(BaseDialog::popUpFinishedCallBack));
        break;
    default:
        return;  // no movement
    }
    // Inside a sequence the slide takes its starting point at its first frame,
    // not now: callers start the slide and then place the dialog 400 points up.
    Sequence* action = Sequence::create(eased, then, nullptr);
    stopActionByTag(kPopUpActionTag);
    action->setTag(kPopUpActionTag);
    runAction(action);
}

bool BaseDialog::fadeTo(Scene* next, const char* what) {
    if (!next) {
        log("%s: no scene to go to; staying", what);
        g_bAllowedExit = true;
        return false;
    }
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFadeDuration, next));
    return true;
}

bool BaseDialog::returnToLevelSelection() {
    if (!g_bAllowedExit) return false;
    g_bAllowedExit = false;
    // Level selection registers itself as "level" once the screens exist.
    Scene* next = AppDelegate::createScene("level");
    if (next) {
        // The music changes only when the level is really left.
        AudioEngine* audio = AudioEngine::getInstance();
        audio->stopBackgroundMusic();
        audio->playBackgroundMusic("music/Music_Back.ogg", false);
        if (!g_bAllowedMusic) audio->pauseBackgroundMusic();
    }
    return fadeTo(next, "Return");
}

bool BaseDialog::replayLevel() {
    if (!g_bAllowedExit) return false;
    g_bAllowedExit = false;
    return fadeTo(GameLayer::scene(m_ePattern), "Replay");
}

bool BaseDialog::playNextLevel() {
    XmlManager* progress = XmlManager::shareXmlManager();
    if (!g_bAllowedExit) return false;
    if (progress->m_iCurLevel >= LEVELS_PER_STORY) {
        log("Next: level %d is the story's last", progress->m_iCurLevel);
        return false;
    }
    g_bAllowedExit = false;
    ++progress->m_iCurLevel;
    if (fadeTo(GameLayer::scene(e_GamePattern_Story), "Next")) return true;
    --progress->m_iCurLevel;
    return false;
}

Sprite* BaseDialog::addFrameSprite(const char* frame, float x, float y, int z) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(x, y);
    addChild(sprite, z);
    return sprite;
}

DynamicMenuItem* BaseDialog::makeButton(const char* normalFrame, const char* selectedFrame, float x, float y,
                                        SEL_MenuHandler selector) {
    Sprite* normal = Sprite::createWithSpriteFrameName(normalFrame);
    Sprite* selected = selectedFrame ? Sprite::createWithSpriteFrameName(selectedFrame) : normal;
    DynamicMenuItem* item = DynamicMenuItem::create(normal, selected, this, selector);
    if (item) item->setPosition(x, y);
    return item;
}
