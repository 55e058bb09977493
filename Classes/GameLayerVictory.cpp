// Gameplay scene: the win test and the victory show (the shots left turn into
// points, the result is saved and coins paid, the victory dialog counts the
// score up), the loss tests with the failure dialog, and the dimming layer.
#include <box2d/box2d.h>
#include "BubbleSprite.h"
#include "FailureDialog.h"
#include "FlowRules.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameLayerShared.h"
#include "GameProgress.h"
#include "UserData.h"
#include "VictoryDialog.h"
#include "XmlManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
// updateDlgScoreNum finds the dialog by this tag on each tick instead of keeping a pointer that
// could outlive it.
const int kVictoryDialogTag = 2;

// Where a dialog starts: its pop slides it 400 down to `restAbove` over the centre.
Vec2 dialogStart(float restAbove) {
    Size win = windowSize();
    return Vec2(win.width * 0.5f, win.height * 0.5f + 400.f + restAbove);
}

// The kinematic bodies, counted no further than `limit` + 1: the win test asks
// every frame whether only the anchors are left, and a full board has 540.
int countKinematicBodies(b2World* world, int limit) {
    int n = 0;
    if (!world) return 0;
    for (b2Body* body = world->GetBodyList(); body && n <= limit; body = body->GetNext())
        if (body->GetType() == b2_kinematicBody) ++n;
    return n;
}
}  // namespace

bool GameLayer::isBoardCleared() const {
    return m_pWorld && boardCleared(countKinematicBodies(m_pWorld, BOARD_COLS), BOARD_COLS);
}

// ---- win ----------------------------------------------------------------------

void GameLayer::judgeIsVictory() {
    if (isDecided() || m_bPaused || !m_bLevelLoaded) return;
    if (!isBoardCleared()) return;
    // The board is clear: no more aiming, even while the last bubbles fall.
    if (m_bTouchRegistered) setShooterTouch(false);
    if (existDynamicBody()) return;

    if (m_pAimLine) {
        m_pAimLine->removeAllChildren();
        m_pAimLine->setVisible(false);
    }
    m_bUseSightLine = false;
    if (m_pHighLine) {
        m_pHighLine->removeFromParentAndCleanup(true);
        m_pHighLine = nullptr;
    }
    removeSpriteFromScene(m_pReadySprite);
    removeSpriteFromScene(m_pNextSprite);
    scheduleOnce(schedule_selector(GameLayer::playVictoryEffect), 0.5f);
    clearCloudsKey();
    m_bShootWithProp = false;
    m_bIsVictory = 1;
    setPlayMenusEnabled(false);
    recordFlowEvent("victory");
}

void GameLayer::playVictoryEffect(float) {
    engine::srand(static_cast<unsigned int>(engine::timeNow()));
    playSound("music/effect/Win.mp3");
    // The whole show is planned here from the shots left, before modifyVictoryCanShootNum starts
    // to count them down.
    VictoryShow show = victoryShowFor(m_iCanShootNum);
    if (show.instantScore > 0) {
        m_iScoreNum += show.instantScore;
        // The same gain goes to the score and to the bar, which may light stars;
        // playVictoryEffectCallBack reads the star level later.
        if (m_pGameProgress) m_pGameProgress->setProgress(m_iScoreNum, show.instantScore);
    }
    // Every flying bubble scores as a combo of six.
    m_iComboCount = 6;
    // Counting from 1 gives even the first bubble a delay: it leaves after 0.2 s, the fifth after
    // 1.0 s, landing at 1.7 s.
    for (int i = 1; i <= show.flyingBubbles; ++i) {
        BubbleSprite* bubble = BubbleSprite::create(engine::rand() % 6);
        if (!bubble) continue;
        bubble->setPosition(270, 120);
        bubble->setOpacity(0);
        addChild(bubble, 2);
        // Bubbles land at x 0 to 499, and their jumps are 250 to 349 high.
        float x = static_cast<float>(engine::rand() % 500);
        float height = 250.f + static_cast<float>(engine::rand() % 100);
        bubble->runAction(Sequence::create(
            DelayTime::create(i * 0.2f), FadeIn::create(0.f), JumpTo::create(0.7f, Vec2(x, 75), height, 1),
            CallFuncN::create(this, (SEL_CallFuncN)&GameLayer::playVictoryEffectRefreshShootCountCallBack),
            nullptr));
    }
    // The test also guards the cast: a negative step count would turn into a huge unsigned one.
    if (show.countdownSteps > 0)
        schedule(schedule_selector(GameLayer::modifyVictoryCanShootNum), show.countdownStep,
                 static_cast<unsigned int>(show.countdownSteps), 0.2f);
    // Stars are read when this timer fires, so the delay has to outlast the flights if their
    // points are to count towards them.
    scheduleOnce(schedule_selector(GameLayer::playVictoryEffectCallBack), show.dialogDelay);
}

void GameLayer::modifyVictoryCanShootNum(float) {
    // The count stops at zero, so a tick beyond the last shot does no harm.
    if (m_iCanShootNum > 0) --m_iCanShootNum;
}

void GameLayer::playVictoryEffectRefreshShootCountCallBack(Node* node) {
    if (!node) return;
    // The position is read before the removal, which may free the node.
    calcSpriteScore(node->getPosition());
    node->removeFromParentAndCleanup(true);
}

void GameLayer::playVictoryEffectCallBack(float) {
    int stars = m_pGameProgress ? m_pGameProgress->getStarLevel() : 0;
    XmlManager* progress = XmlManager::shareXmlManager();
    // The coins for the new stars reach the database before the stars reach the
    // progress file: a process killed between the two saves keeps the coins and
    // the level pays again when it is won again, whereas stars kept without their
    // coins would never pay them (replays pay only for stars above the best).
    m_iCoinsEarned = coinRewardFor(stars > 0 ? progress->previewStarGain(stars) : 0);
    g_iCoin += m_iCoinsEarned;
    if (m_iCoinsEarned > 0) saveUserData(USERDATA_SAVE_CHANGE);
    // The result is saved before the dialog is made, so that the dialog sees the
    // level after this one already open.
    m_iStarGainNow = 0;
    if (stars > 0) {
        if (progress->SaveLevelConfigInfo(stars)) m_iStarGainNow = progress->m_iStarGain;
        else engine::log("victory: the result (%d stars) was not saved", stars);
    }
    m_iStarsEarned = stars;
    engine::log("victory: %d stars, %d new, %d coins", stars, m_iStarGainNow, m_iCoinsEarned);

    VictoryDialog* dialog = VictoryDialog::create(5, stars, m_ePattern);
    if (dialog) {
        dialog->setHistoryScore(m_iCoinsEarned);
        dialog->popUp();
        dialog->setPosition(dialogStart(0.f));
        addChild(dialog, 5, kVictoryDialogTag);
        schedule(schedule_selector(GameLayer::updateDlgScoreNum), 0.07f);
    }
    setGrayBackGroundVisible(true);
    recordFlowEvent("victoryDialog");
}

void GameLayer::updateDlgScoreNum(float) {
    VictoryDialog* dialog = dynamic_cast<VictoryDialog*>(getChildByTag(kVictoryDialogTag));
    // Once the dialog is gone the timer ends itself, so whoever closes the dialog need not stop
    // it.
    if (!dialog) {
        unschedule(schedule_selector(GameLayer::updateDlgScoreNum));
        return;
    }
    int shown = nextCountUpScore(dialog->getCurScore(), m_iScoreNum);
    dialog->setCurScore(shown);
    // The timer stops only on an exact match, so nextCountUpScore has to end on m_iScoreNum and
    // not step past it.
    if (shown == m_iScoreNum) unschedule(schedule_selector(GameLayer::updateDlgScoreNum));
}

// ---- loss ---------------------------------------------------------------------

void GameLayer::judgeIsFailure() {
    if (isDecided() || m_bPaused || !m_bLevelLoaded) return;
    FailureInputs in;
    in.lowestY = lowestBubbleLineY();
    in.launcherEmpty = m_bNoShootSprite;
    in.shotSettled = m_bCanShoot;
    in.dynamicBody = existDynamicBody();
    in.chainRunning = m_bChainRunning;
    in.bombExploded = m_bBombExploded;
    FailureCause cause = failureCauseFor(in);
    if (cause == FAILURE_NONE) return;

    // The board stops where it is: the frame cycle no longer drives its bodies.
    m_fMoveSpeed = 0.f;
    setAllKinematicVelocity(0.f, false);
    FailureDialog* dialog = FailureDialog::create(3, m_ePattern);
    playSound("music/effect/Lose.ogg");
    if (dialog) {
        dialog->popUp();
        dialog->setPosition(dialogStart(0.f));
        addChild(dialog, 5);
    }
    m_iFailureCause = cause;
    m_bIsFailure = 1;
    setPlayMenusEnabled(false);
    m_bShootWithProp = false;
    setGrayBackGroundVisible(true);
    clearCloudsKey();
    engine::log("failure: %s", failureCauseName(cause));
    recordFlowEvent("failure");
}

const char* GameLayer::getFailureCause() const {
    return failureCauseName(static_cast<FailureCause>(m_iFailureCause));
}

// ---- dimming ------------------------------------------------------------------

void GameLayer::setGrayBackGroundVisible(bool show) {
    if (!m_pGrayLayer) return;
    // An earlier fade has to stop first. A fade-out left running would end in its callback and
    // hide the layer just after it was shown.
    m_pGrayLayer->stopAllActions();
    m_pGrayLayer->setVisible(true);
    if (show) {
        m_pGrayLayer->setOpacity(0);
        m_pGrayLayer->runAction(FadeTo::create(0.7f, 125));
    } else {
        // The fade-out starts from 125, the value the fade-in ends on.
        m_pGrayLayer->setOpacity(125);
        m_pGrayLayer->runAction(Sequence::create(
            FadeOut::create(0.7f),
            CallFunc::create(this, callfunc_selector(GameLayer::setGrayBackGroundVisibleCallBack)), nullptr));
    }
}

// The layer is hidden only after the fade has run out; hiding it at once would cut the fade off.
void GameLayer::setGrayBackGroundVisibleCallBack() {
    if (m_pGrayLayer) m_pGrayLayer->setVisible(false);
}
