// Gameplay scene: loading the level file into the board, the score and combo
// with their floating numbers, the HUD numbers and the state dump.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <box2d/box2d.h>
#include "Base64.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameLayerShared.h"
#include "GameProgress.h"
#include "LevelCopy.h"
#include "LevelFile.h"
#include "Number.h"
#include "ScoreRules.h"
#include "StoryNames.h"
#include "XmlManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"

using namespace engine;

// ---- level file -----------------------------------------------------------------

void GameLayer::loadLevel() {
    // The order matters here: the level file is copied before it is opened, the board is filled
    // before the anchors go in, and the star scores are worked out last because they are read from
    // the filled board.
    XmlManager* progress = XmlManager::shareXmlManager();
    int story = progress->m_iCurStory;
    // The progress store counts stories from 1 and this member from 0, so story 1 becomes index 0.
    // Code that needs the story number again has to add 1, as addObstacles does.
    m_iStoryIndex = story - 1;
    m_iLevelNum = progress->m_iCurLevel;

    // An unknown story has no name and so no file: it is reported like an
    // empty file name instead of indexing past the name table.
    const char* name = storyName(story);
    char fileName[64] = "";
    // For a story named "abc" at level 3 this gives "abc_3.xml". For an empty name the buffer
    // stays empty, which the test further down relies on.
    if (name[0] != '\0') std::snprintf(fileName, sizeof fileName, "%s_%d.xml", name, m_iLevelNum);
    char dir[64];
    // The slashes at both ends are needed because copyData joins "assets", this folder and the
    // file name without adding any separator.
    std::snprintf(dir, sizeof dir, "/%s/%s/", "LevelData", name);
    std::string writable = FileUtils::getInstance()->getWritablePath();
    std::string fullPath = writable + fileName;
    engine::log("szDir = %s", dir);
    engine::log("fullpath = %s", fullPath.c_str());
    // Leaving here skips the random seed, the anchors, m_bLevelLoaded and the star scores, so
    // those members keep the values they had before the call.
    if (fileName[0] == '\0') {
        engine::log("file name error!!!!!!!!");
        return;
    }
    copyData(dir, fileName);
    // This open only tests that the copy can be read. The handle is closed at once because
    // InitLevelData takes the path, not the handle.
    if (FILE* f = std::fopen(fullPath.c_str(), "r")) {
        std::fclose(f);
        InitLevelData(fullPath);
    } else {
        engine::log("file not exist");
        LabelTTF* label = LabelTTF::create("file not exist", "Arial", 30);
        label->setColor(Color3B::BLACK);
        label->setPosition(320, 300);
        addChild(label, 99);
    }
    engine::srand(static_cast<unsigned int>(engine::timeNow()));
    // A highest row of -1 means no rows were read. Otherwise every column gets an anchor in the
    // row after the highest one: with m_nMaxRow at 9 the anchors go into row 10, so the board must
    // have that spare row. m_nMaxRow itself is not raised and still names the last row of the
    // level.
    if (m_nMaxRow != -1) {
        for (int c = 0; c < BOARD_COLS; ++c) m_arrBubble[m_nMaxRow + 1][c].vecFlag.push_back(CELL_ANCHOR);
    }
    // Without a board there is nothing to win or lose: the scene only shows why.
    m_bLevelLoaded = m_nMaxRow >= 0;
    calcLevelScore();
}

bool GameLayer::isFileExist(const char* name) {
    if (!name) return false;
    std::string path = FileUtils::getInstance()->getWritablePath() + name;
    // Opening for reading is the test, so a file that is there but cannot be read also counts as
    // missing.
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

void GameLayer::copyData(std::string dir, const char* name) {
    // The null test must come first, since joining a null pointer to a std::string is undefined
    // behaviour.
    if (!name || name[0] == '\0') return;
    refreshLevelCopy("assets" + dir + name, FileUtils::getInstance()->getWritablePath() + name);
}

std::string GameLayer::base64Decode(const unsigned char* data, int length) {
    // The leading :: picks the free function. Without it the name would resolve to this method,
    // which would call itself without end.
    return ::base64Decode(data, length);
}

void GameLayer::InitLevelData(std::string path) {
    engine::log("fileName = %s", path.c_str());
    // The reader reports cells through the first call-back, which lets initBufData list the
    // special ones, and text through the second. That text is logged as an argument to "%s", so a
    // percent sign in it is not taken as a format.
    readLevelFile(
        path, m_arrBubble, m_nMinRow, m_nMaxRow, [this](int row, int col, int code) { initBufData(row, col, code); },
        [](const std::string& line) { engine::log("%s", line.c_str()); });
}

void GameLayer::initBufData(int row, int col, int code) {
    // Only bomb and frozen cells are listed by position; other codes pass through without effect.
    // Nothing is written to the board here.
    if (code == CELL_BOMB) {
        tagBomb bomb;
        bomb.nRow = row;
        bomb.nCol = col;
        m_vecBomb.push_back(bomb);
    } else if (code == CELL_FROZEN) {
        tagFrozen frozen;
        frozen.nRow = row;
        frozen.nCol = col;
        m_vecFrozen.push_back(frozen);
    }
}

void GameLayer::prepareDate() { setAllKinematicVelocity(-0.25f, true); }

// ---- score ----------------------------------------------------------------------

int GameLayer::calcLevelScore() {
    // The thresholds depend on the board as it stands at the time of the call, so loadLevel calls
    // this once the level has been read. All three are kept in members; the return value is just
    // the two-star score.
    StarThresholds t = calcStarThresholds(m_arrBubble, m_nMaxRow);
    m_iOneStarScore = t.one;
    m_iTwoStarScore = t.two;
    m_iThreeStarScore = t.three;
    return m_iTwoStarScore;
}

void GameLayer::calcSpriteScore(Vec2 point) {
    int old = m_iScoreNum;
    // The value uses the combo count as it is now, so whether collisionExtraAtion runs before or
    // after this call changes the points.
    int value = bubbleScoreValue(m_iComboCount, m_bShootWithProp, m_bDoubleScore);
    m_iScoreNum += value;
    // A bubble worth nothing shows no floating number, but the progress object is still told. With
    // a score of 100 and a value of 20, the number shows 20 and setProgress receives 120 and 20.
    if (m_iScoreNum != old) playScoreAction(point, m_iScoreNum - old);
    if (m_pGameProgress) m_pGameProgress->setProgress(m_iScoreNum, value);
}

void GameLayer::playScoreAction(Vec2 point, int value) {
    Number* number = Number::create();
    if (!number) return;
    number->setKeyName("source/g");
    number->setOffsetX(0.1f);
    number->setAlignment(NUMBER_ALIGN_CENTER);
    number->setNumber(value);
    number->setScale(0.7f);
    number->setAnchorPoint(Vec2(0.5f, 0.5f));
    number->setPosition(point);
    addChild(number, 2);
    CallFuncN* done = CallFuncN::create(this, (SEL_CallFuncN)&GameLayer::scoreActionFinishedCallBack);
    // Below y 230 the number rises 50 points while fading, over 0.5 s. Higher up it stays in
    // place, grows from 0.7 to full size, shrinks back and then fades, 0.6 s in all. Both paths
    // end in the call-back that removes it.
    if (point.y < 230.f) {
        number->runAction(Sequence::create(
            EaseSineOut::create(Spawn::create(MoveTo::create(0.5f, Vec2(point.x, point.y + 50)),
                                              FadeOut::create(0.5f), nullptr)),
            done, nullptr));
    } else {
        number->runAction(Sequence::create(EaseSineIn::create(ScaleTo::create(0.2f, 1.0f)),
                                           EaseSineOut::create(ScaleTo::create(0.3f, 0.7f)),
                                           FadeOut::create(0.1f), done, nullptr));
    }
}

void GameLayer::scoreActionFinishedCallBack(Node* node) {
    // The call-back receives the node that ran the action, so several score numbers can be on
    // screen and each removes only itself.
    if (node) node->removeFromParentAndCleanup(true);
}

void GameLayer::collisionExtraAtion(Vec2, int count) {
    bool nothingMatched = m_vecSameBubble.empty();
    // The count is updated before the early returns, so a landing that shows nothing still passes
    // through the combo rule.
    m_iComboCount = nextComboCount(m_iComboCount, nothingMatched, count);
    // An empty match with a positive count goes on and can still show a combo; only when both are
    // lacking does it stop here.
    if (nothingMatched && count <= 0) return;
    if (m_iComboCount < 2) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_iComboCount);
    // A combo that follows the last one within its 0.8 s show starts afresh:
    // the old fade must not clear the new count.
    m_pComboLabel->stopAllActions();
    m_pComboLabel->setString(text);
    m_pComboLabel->setScale(0.8f);
    m_pComboLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pComboLabel->setPosition(415, 200);
    // The previous show ends faded out, or partway if it was cut short, so opacity has to be
    // restored along with the scale or the new count could stay invisible.
    m_pComboLabel->setOpacity(255);
    m_pComboLabel->runAction(Sequence::create(
        EaseSineOut::create(ScaleTo::create(0.2f, 1.1f)), EaseSineIn::create(ScaleTo::create(0.2f, 1.0f)),
        FadeOut::create(0.4f), CallFunc::create(this, callfunc_selector(GameLayer::extraAtionFinishRemoveLabel)),
        nullptr));
    Sprite* badge = Sprite::createWithSpriteFrameName("combo.png");
    badge->setAnchorPoint(Vec2(0.5f, 0.5f));
    badge->setPosition(345, 200);
    // Tag 11 is how extraAtionFinishRemoveCombo finds the badge, because its call-back is handed
    // no node. Changing one number means changing the other.
    addChild(badge, 3, 11);
    badge->runAction(Sequence::create(
        EaseSineOut::create(ScaleTo::create(0.2f, 1.2f)), EaseSineIn::create(ScaleTo::create(0.2f, 1.0f)),
        FadeOut::create(0.4f), CallFunc::create(this, callfunc_selector(GameLayer::extraAtionFinishRemoveCombo)),
        nullptr));
}

void GameLayer::extraAtionFinishRemoveCombo() { removeChildByTag(11, true); }

void GameLayer::extraAtionFinishRemoveLabel() {
    // The label is emptied rather than removed, because the next combo uses the same one again.
    if (m_pComboLabel) m_pComboLabel->setString("");
}

void GameLayer::playEliminateAchievementAction(int) {
    if (m_vecSameBubble.empty()) return;
    Sprite* praise = Sprite::createWithSpriteFrameName("perfect.png");
    praise->setPosition(270, 480);
    addChild(praise, 2);
    praise->runAction(Sequence::create(
        EaseSineIn::create(FadeOut::create(0.7f)),
        CallFuncN::create(this, (SEL_CallFuncN)&GameLayer::removeActionFinishedSprite), nullptr));
    // From the decorations' own stream: a switch that skips the sound must not
    // shift the game's draws, such as the hops of the falling bubbles that follow.
    playSound(engine::cosmeticRand() % 2 ? "music/effect/good.ogg" : "music/effect/great.ogg");
}

void GameLayer::removeActionFinishedSprite(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void GameLayer::refreshTotalScore() {
    // Scoring does not touch the HUD by itself: calcSpriteScore changes only m_iScoreNum, and the
    // new total appears when this method runs.
    if (!m_pScoreLabel) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_iScoreNum);
    m_pScoreLabel->setString(text);
}

void GameLayer::updateStepCount() {
    if (!m_pStepLabel) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_iCanShootNum);
    m_pStepLabel->setString(text);
}

// ---- dump ---------------------------------------------------------------------------

std::string GameLayer::dumpState() const {
    std::ostringstream out;
    out << "{\"minRow\":" << m_nMinRow << ",\"maxRow\":" << m_nMaxRow << ",\"score\":" << m_iScoreNum
        << ",\"shotsLeft\":" << m_iCanShootNum << ",\"combo\":" << m_iComboCount
        << ",\"victory\":" << (m_bIsVictory ? "true" : "false") << ",\"failure\":" << (m_bIsFailure ? "true" : "false")
        << ",\"cells\":[";
    // The loop counters cannot tell whether a comma is due, since empty cells are skipped: if the
    // first filled cell is row 0, column 3, it must still be written without one.
    bool first = true;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const tagBubble& cell = m_arrBubble[r][c];
            // Empty cells are left out, so a reader must treat a missing row and column as empty.
            // The anchor cells added by loadLevel hold a code and do appear.
            if (cell.vecFlag.empty()) continue;
            out << (first ? "" : ",") << "{\"row\":" << r << ",\"col\":" << c << ",\"codes\":[";
            for (size_t i = 0; i < cell.vecFlag.size(); ++i) out << (i ? "," : "") << cell.vecFlag[i];
            out << "]}";
            first = false;
        }
    }
    // flowStateJson returns a fragment that begins with its own comma, so nothing may be put
    // between it and the closing bracket that would add a second one.
    out << "]" << flowStateJson() << "}";
    return out.str();
}

// The outcome as it stands (set the frame it is decided), what the win was
// worth, the flow events with their scene time, and the progress store.
std::string GameLayer::flowStateJson() const {
    std::ostringstream out;
    const XmlManager* progress = XmlManager::shareXmlManager();
    // Text values go out between quotes without escaping, so failure causes and event names must
    // not contain quotes or backslashes.
    out << ",\"paused\":" << (m_bPaused ? "true" : "false") << ",\"failureCause\":\"" << getFailureCause()
        << "\",\"stars\":" << m_iStarsEarned << ",\"starGain\":" << m_iStarGainNow
        << ",\"coinsEarned\":" << m_iCoinsEarned << ",\"coins\":" << g_iCoin << ",\"events\":[";
    for (size_t i = 0; i < m_vecFlowEvent.size(); ++i) {
        char at[32];
        // Fixed notation with three decimals keeps the times uniform: 1.5 is written as 1.500.
        std::snprintf(at, sizeof at, "%.3f", m_vecFlowEvent[i].fAt);
        out << (i ? "," : "") << "{\"name\":\"" << m_vecFlowEvent[i].strName << "\",\"at\":" << at << "}";
    }
    out << "],\"progress\":{\"story\":" << progress->m_iCurStory << ",\"level\":" << progress->m_iCurLevel
        << ",\"storyStars\":" << progress->m_iStoryStars << ",\"levelStars\":[";
    for (size_t i = 0; i < progress->m_vLevelStars.size(); ++i) out << (i ? "," : "") << progress->m_vLevelStars[i];
    out << "]}";
    return out.str();
}

void GameLayer::recordFlowEvent(const char* name) {
    // Events are appended in the order they happen and repeats are kept, so pausing twice leaves
    // two "pause" entries.
    FlowEvent event;
    event.strName = name;
    event.fAt = m_fSceneTime;
    m_vecFlowEvent.push_back(event);
}

float GameLayer::flowEventTime(const std::string& name) const {
    // The search runs from the newest entry back, so a repeated event gives its latest time:
    // "pause" at 3 s and again at 8 s returns 8. An event that was not recorded gives -1, which
    // keeps it apart from one at time 0.
    for (auto it = m_vecFlowEvent.rbegin(); it != m_vecFlowEvent.rend(); ++it)
        if (it->strName == name) return it->fAt;
    return -1.f;
}
