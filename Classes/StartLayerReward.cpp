// The daily login reward board on the title screen: once per run on a new day it
// slides in from the left, grants the day's reward, stamps every day taken and rings
// today's gift.
#include "StartLayer.h"
#include "DynamicMenuItem.h"
#include "GameGlobals.h"
#include "GlobleUnits.h"
#include "MyMenu.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
// Day 1 to 7, three per row, in the board's coordinates.
const Vec2 kStampPositions[kDailyRewardDays] = {
    Vec2(145.f, 608.f), Vec2(269.f, 608.f), Vec2(391.f, 608.f), Vec2(145.f, 472.f),
    Vec2(269.f, 472.f), Vec2(391.f, 472.f), Vec2(145.f, 337.f),
};
constexpr int kBackItemTag = 1;
constexpr int kTodayMarkTag = 3;
}  // namespace

void StartLayer::createLoginReward() {
    if (!isFirstLogin || !GlobleUnits::getInstance()->canshowEveryDataGif()) return;
    isFirstLogin = false;

    GlobleUnits* units = GlobleUnits::getInstance();
    int stored = units->getAwardTimes();
    int count = stored >= 0 ? stored + 1 : stored;
    // The reward reaches the database before the date is stored: a crash in
    // between grants the day twice on the next start, never loses it.
    if (dailyRewardFor(count).eKind != DAILY_REWARD_NONE) {
        grantDailyReward(count);
        if (!saveData(USERDATA_SAVE_CHANGE)) log("daily reward: user data not saved yet, kept in memory");
    }
    units->getAwardData();
    addRewardBoard(count);
}

void StartLayer::addRewardBoard(int count) {
    LayerColor* board = LayerColor::create(Color4B(0, 0, 0, 177), 540.f, 960.f);
    // The board's black and its alpha are its own: the picture and the stamps
    // on it keep their colours.
    board->setCascadeColorEnabled(false);
    board->setCascadeOpacityEnabled(false);
    addChild(board, 10, kTagRewardBoard);
    if (Sprite* picture = Sprite::create("source/dt.png")) {
        picture->setPosition(270.f, 480.f);
        board->addChild(picture);
    } else {
        log("daily reward: source/dt.png missing");
    }
    Sprite* normal = Sprite::createWithSpriteFrameName("Back.png");
    Sprite* pressed = Sprite::createWithSpriteFrameName("Backed.png");
    if (normal) {
        DynamicMenuItem* back = DynamicMenuItem::create(normal, pressed, this, menu_selector(StartLayer::backLoginReward));
        back->setPosition(460.f, 70.f);
        back->setTag(kBackItemTag);
        MyMenu* menu = MyMenu::create({back});
        menu->setPosition(0.f, 0.f);
        board->addChild(menu, 2);
    } else {
        log("daily reward: Back.png missing, the board cannot be closed by touch");
    }
    for (int day = 1; day <= dailyStampCount(count); ++day) {
        Sprite* stamp = Sprite::create("source/ylq.png");
        if (!stamp) break;
        stamp->setPosition(kStampPositions[day - 1]);
        board->addChild(stamp, 1);
    }
    // Today's gift, when there was one, gets a ring that breathes.
    if (count >= 1 && count <= 7 && dailyRewardFor(count).eKind != DAILY_REWARD_NONE) {
        if (Sprite* today = Sprite::create("source/dt_today.png")) {
            today->setPosition(kStampPositions[count - 1]);
            today->runAction(RepeatForever::create(Sequence::create(
                {EaseSineInOut::create(ScaleTo::create(0.6f, 1.05f)), EaseSineInOut::create(ScaleTo::create(0.6f, 1.f))})));
            board->addChild(today, 2, kTodayMarkTag);
        }
    }

    setTouchEnabled(false);
    if (m_pMainMenu) m_pMainMenu->setEnabled(false);
    m_bRewardUp = true;
    board->setPosition(-540.f, 0.f);
    board->runAction(Sequence::create({DelayTime::create(0.8f), MoveBy::create(0.2f, Vec2(540.f, 0.f))}));
}

void StartLayer::backLoginReward(Ref* item) {
    Node* board = getChildByTag(kTagRewardBoard);
    if (!board || board->numberOfRunningActions() > 0) return;  // still sliding
    if (MenuItem* back = dynamic_cast<MenuItem*>(item)) back->setEnabled(false);  // one slide-out only
    board->runAction(Sequence::create({MoveBy::create(0.2f, Vec2(-540.f, 0.f)),
                                       CallFunc::create([this] { closeLoginReward(); })}));
}

void StartLayer::closeLoginReward() {
    setTouchEnabled(true);
    if (m_pMainMenu) m_pMainMenu->setEnabled(true);
    m_bRewardUp = false;
    // Called from the board's own action: let the pool free it after this frame.
    if (Node* board = getChildByTag(kTagRewardBoard)) {
        board->retain();
        board->autorelease();
        board->removeFromParent();
    }
}
