// The victory dialog: its pictures, buttons and numbers, and the stars that drop
// in one after another once the dialog has slid into place.
#include "VictoryDialog.h"
#include "BoardBursts.h"
#include <cstdint>
#include <cstdio>
#include "DialogRules.h"
#include "DynamicMenuItem.h"
#include "GameEffects.h"
#include "GameGlobals.h"
#include "Number.h"
#include "ParticleManager.h"
#include "XmlManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
// Left, centre and right star: picture, resting place, delay after the slide, burst.
struct StarSpot {
    const char* frame;
    float x, y;
    // Seconds counted from the end of the dialog's slide, because setStars runs only from
    // popUpFinishedCallBack.
    float delay;
    // Kept apart from x because the burst is not centred exactly on its star: the centre star
    // rests at 4 but bursts at 0.
    float burstX;
};
// Indexed by star number minus 1, so a result of two stars fills the left and centre places and
// leaves the right one empty.
const StarSpot kStars[3] = {
    {"star_left.png", -115.f, 210.f, 0.f, -115.f},
    {"star_center.png", 4.f, 230.f, 0.5f, 0.f},
    {"star_right.png", 122.f, 211.f, 1.f, 115.f},
};
constexpr float kBurstY = 205.f;
}  // namespace

VictoryDialog::VictoryDialog(short popMode, int stars, e_GamePattern_Type pattern)
    : BaseDialog(popMode), m_dStarsNum(stars) {
    m_ePattern = pattern;
}
VictoryDialog::~VictoryDialog() = default;

// Ownership passes to the autorelease pool only once init has succeeded; a dialog that failed
// halfway is deleted here and the caller gets null.
VictoryDialog* VictoryDialog::create(short popMode, int stars, e_GamePattern_Type pattern) {
    VictoryDialog* dialog = new VictoryDialog(popMode, stars, pattern);
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool VictoryDialog::init() {
    if (!BaseDialog::init()) return false;
    addFrameSprite("victory_bg.png", 0.f, 0.f);

    m_pReturnItem = makeButton("return_room_normal.png", nullptr, -110.f, -135.f,
                               menu_selector(VictoryDialog::returnRoomClicked));
    m_pNextItem = makeButton("next_level_normal.png", nullptr, 0.f, -135.f,
                             menu_selector(VictoryDialog::nextLevelClicked));
    m_pAgainItem = makeButton("agame_normal.png", nullptr, 110.f, -135.f, menu_selector(VictoryDialog::againClicked));
    // Checked before the next button is used below and before any of the three enters the menu.
    if (!m_pReturnItem || !m_pNextItem || !m_pAgainItem) return false;
    // Next leads only to a level the progress file has opened: the victory was
    // saved before the dialog was made, so a fresh read shows whether it opened one.
    XmlManager* progress = XmlManager::shareXmlManager();
    // On a story's last level the && stops before SetLevelInfo, so levelInfoRead is false without
    // a read. The size of m_vLevelStars is taken in the next statement, after the read has run.
    bool levelInfoRead = progress->m_iCurLevel < LEVELS_PER_STORY && progress->SetLevelInfo();
    m_pNextItem->setVisible(canOfferNextLevel(progress->m_iCurLevel, levelInfoRead, progress->m_vLevelStars.size()));
    Menu* menu = Menu::createWithArray({m_pReturnItem, m_pNextItem, m_pAgainItem});
    menu->setPosition(0.f, 0.f);
    addChild(menu, 1, kTagMenu);

    // Has to exist before setCurScore below, which uses it without a check.
    m_pScoreNumber = Number::create();
    if (!m_pScoreNumber) return false;
    m_pScoreNumber->setKeyName("source/w");
    m_pScoreNumber->setOffsetX(0.1f);
    setCurScore(0);
    setCurLevel();
    return true;
}

void VictoryDialog::onEnter() { BaseDialog::onEnter(); }

void VictoryDialog::setCurScore(int score) {
    m_iCurScore = score;
    m_pScoreNumber->setNumber(score);
    m_pScoreNumber->setPosition(23.f, -23.f);
    // The count-up calls this every 0.07 s; the number joins the dialog once.
    if (!getChildByTag(kTagScoreNumber)) addChild(m_pScoreNumber, 2, kTagScoreNumber);
}

// The value goes on the line tagged kTagCoinNumber, 51 units below the score. Unlike the score,
// which keeps one Number and changes it, each call builds a new one.
void VictoryDialog::setHistoryScore(int value) {
    Number* coins = Number::create();
    coins->setKeyName("source/g");
    coins->setOffsetX(0.1f);
    coins->setNumber(value);
    coins->setPosition(23.f, -74.f);
    // A second call replaces the line instead of drawing over it.
    removeChildByTag(kTagCoinNumber);
    addChild(coins, 2, kTagCoinNumber);
}

// Draws story and level around a dash, so story 2, level 5 reads "2-5". It adds nodes without
// removing earlier ones, hence the single call from init.
void VictoryDialog::setCurLevel() {
    addFrameSprite("level_dash.png", 0.f, 25.f, 2)->setTag(kTagLevelDash);
    XmlManager* progress = XmlManager::shareXmlManager();
    const struct { int value; float x; int tag; } numbers[] = {
        {progress->m_iCurStory, -35.f, kTagStoryLabel},
        {progress->m_iCurLevel, 35.f, kTagLevelLabel},
    };
    for (const auto& n : numbers) {
        // Wide enough for any 32-bit int: at most 11 characters and the terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", n.value);
        LabelAtlas* label = LabelAtlas::create(text, "fonts/digital_level.png", 31, 29, '0');
        if (!label) continue;
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(n.x, 25.f);
        addChild(label, 2, n.tag);
    }
}

// Confetti is added to the parent, one layer above the dialog, so the dialog's pulse does not
// scale it.
void VictoryDialog::popUpFinishedCallBack() {
    setStars();
    // Confetti over the whole screen as the stars come in.
    if (getParent()) bursts::confetti(getParent(), 70, getZOrder() + 1);
}

// A count outside 1 to 3 shows no star, which also keeps the index into kStars in range.
void VictoryDialog::setStars() {
    if (m_dStarsNum < 1 || m_dStarsNum > 3) return;
    log("enter m_dStarsNum == %d", m_dStarsNum);
    for (int i = 0; i < m_dStarsNum; ++i) {
        const StarSpot& spot = kStars[i];
        Sprite* star = addFrameSprite(spot.frame, spot.x, spot.y, 3);
        star->setTag(kTagStar + i + 1);
        // Each star starts invisible at triple size, so nothing shows during its delay; it then
        // fades in while shrinking to normal size.
        star->setScale(3.f);
        star->setOpacity(0);
        // The stars land 0.2 s after their delays, at 0.2, 0.7 and 1.2 s. The callback gets the
        // star's number, 1 to 3, packed into the pointer argument.
        star->runAction(Sequence::create(
            DelayTime::create(spot.delay),
            Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.2f, 1.f), nullptr),
            CallFuncND::create(this, callfuncND_selector(VictoryDialog::actionFinishedCallBack),
                               reinterpret_cast<void*>(static_cast<intptr_t>(i + 1))),
            nullptr));
    }
}

// Runs once as each star lands: the whole dialog dips to 95% and back, with a burst and a sound.
void VictoryDialog::actionFinishedCallBack(Node*, void* data) {
    int star = static_cast<int>(reinterpret_cast<intptr_t>(data));
    if (star < 1 || star > 3) return;
    Action* pulse = Sequence::create(EaseBackInOut::create(ScaleTo::create(0.15f, 0.95f)),
                                     EaseBackInOut::create(ScaleTo::create(0.15f, 1.f)), nullptr);
    pulse->setTag(kPulseActionTag);
    // A pulse cut short could leave the dialog at a scale between 0.95 and 1, so the scale is
    // reset before the new one starts.
    stopActionByTag(kPulseActionTag);
    setScale(1.f);
    runAction(pulse);
    // Without a particle system only the burst is left out; the sound still plays.
    if (ParticleSystem* burst = ParticleManager::shareParticleManager()->particleWithType(PARTICLE_STARS)) {
        burst->setPosition(kStars[star - 1].burstX, kBurstY);
        addChild(burst, 4);
    }
    playSound("music/effect/combo7.mp3");
}

// The menu selectors need methods taking a Ref*, so these three adapt the argument-free navigation
// calls.
void VictoryDialog::returnRoomClicked(Ref*) { returnToLevelSelection(); }
void VictoryDialog::againClicked(Ref*) { replayLevel(); }
void VictoryDialog::nextLevelClicked(Ref*) { playNextLevel(); }
