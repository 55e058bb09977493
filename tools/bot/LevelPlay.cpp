// The bot at the launcher: waits for the board to settle into its crawl, reads
// the board and the launcher, asks ShotChoice for a shot, and plays it with
// touches: a tap on a prop button, a tap on the next bubble to swap, then a
// touch on the aim line lifted one frame later. It then waits until the
// launcher may fire again and goes on until the level is won or lost.
#include "LevelPlay.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include "Base64.h"
#include "BoardGeometry.h"
#include "BoardRules.h"
#include "BotTrace.h"
#include "BubbleSprite.h"
#include "FlowRules.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameReset.h"
#include "GameScene.h"
#include "LevelCopy.h"
#include "LevelCopyRecord.h"
#include "PlayerModel.h"
#include "ShotRules.h"
#include "StoryNames.h"
#include "UserData.h"
#include "XmlManager.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "headless/HeadlessHost.h"

namespace {

// The shot leaves when the launcher's get-ready animation has run (5 frames of
// 0.04 s) after the touch: about 13 frames after the finger went down.
const int kDefaultFireDelay = 15;
// The get-ready animation (5 frames of 0.04 s) and a margin.
const int kMinHoldFrames = 14;
// The fire animation: 9 frames of 0.07 s, and a margin.
const int kFireAnimationFrames = 41;
// Prop bar buttons: the strip's x plus the window's 70, at y 40.
const float kBarY = 40.f;
float barButtonX(int prop) {
    switch (prop) {
        case PROP_THROUGH: return 70.f + 50.f;
        case PROP_BOMB: return 70.f + 150.f;
        case PROP_CHAIN: return 70.f + 250.f;
        case PROP_CROSS: return 70.f + 350.f;
        default: return -1.f;
    }
}
const float kNextX = 320.f, kNextY = 120.f;  // the next bubble: tapping it swaps
// The button right of the bar slides the strip by 300 to the level props
// (time stop at strip x 450, recovery at 550) and back, in 0.2 s.
const float kSlideX = 505.f, kSlideY = 35.f;
const int kSlideFrames = 14;
const float kTimeStandsX = 70.f + 450.f - 300.f;
const float kRecoveryX = 70.f + 550.f - 300.f;
// Bubbles that fell leave the screen within two seconds.
const int kMaxFallFrames = 120;
// The bot reaches for a level prop once the lowest bubble is this low.
const float kLevelPropY = 330.f;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The level from --levels-dir becomes the decoded copy, recorded as made from
// the shipped file so the game does not decode the shipped one over it.
void placeLevel(const std::string& dataDir, const std::string& assetsDir, const LevelSource& source) {
    if (source.decodedXml.empty()) return;
    std::string name = std::string(storyName(source.story)) + "_" + std::to_string(source.level) + ".xml";
    writeAll(dataDir + name, source.decodedXml);
    std::string shipped = readAll(assetsDir + "/LevelData/" + storyName(source.story) + "/" + name);
    if (!shipped.empty()) writeAll(dataDir + name + kLevelCopyRecordSuffix, formatLevelCopyRecord(shipped));
}

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

int realBubbles(const GameLayer* layer) {
    int n = 0;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            const std::vector<int>& f = layer->bubbleAt(r, c).vecFlag;
            if (!f.empty() && f.back() != CELL_ANCHOR) ++n;
        }
    return n;
}

class Player {
public:
    Player(HeadlessHost& host, GameLayer* layer, const PlayOptions& options)
        : m_host(host), m_pLayer(layer), m_tOptions(options), m_rng(static_cast<unsigned>(options.seed * 7919 + 17)) {
        m_tChoice.setting = options.setting;
        if (options.setting != SETTING_STRONG) m_tChoice.restPerBubble = kCasualRestPerBubble;
        m_tChoice.aim.guideLength = guideLengthFor(g_bUseSightLine);
    }

    void play(RunResult& result) {
        for (int i = 0; i < 600 && !m_pLayer->isGameRunning() && !decided(); ++i) step(1);
        m_iInitialBubbles = realBubbles(m_pLayer);
        if (m_iInitialBubbles == 0) {
            result.cause = "noLevel";
            return;
        }
        while (!decided() && m_iFrames < m_tOptions.maxFrames) {
            if (!readyToShoot()) {
                step(1);
            } else if (isPlayer() && !m_bThought) {
                // A person looks at the board before the finger goes down; the
                // board goes on descending meanwhile.
                step(thinkFrames(m_tChoice.aim, m_rng));
                m_bThought = true;
            } else {
                shoot(result);
            }
        }
        finish(result);
    }

private:
    bool decided() const { return m_pLayer->isVictory() || m_pLayer->isFailure(); }
    bool isPlayer() const { return m_tOptions.setting == SETTING_PLAYER; }

    // The cells a person sees: the board with every bubble under a cloud unknown.
    const BubbleGrid& seenBoard() {
        const BubbleGrid& board = m_pLayer->getBoard();
        if (!isPlayer()) return board;
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c) m_arrSeen[r][c] = board[r][c];
        std::vector<CloudRect> clouds;
        if (engine::Node* layer = m_pLayer->getChildByTag(GameLayer::kTagCloudLayer))
            for (engine::Node* cloud : layer->getChildren()) {
                engine::Rect box = cloud->getBoundingBox();
                clouds.push_back(CloudRect{box.origin.x + layer->getPositionX(), box.origin.y + layer->getPositionY(),
                                           box.size.width, box.size.height});
            }
        hideUnderClouds(m_arrSeen, clouds, m_pLayer->getScrollOffset());
        return m_arrSeen;
    }

    void step(int n) {
        m_host.step(n);
        m_iFrames += n;
    }

    // The launcher may fire, nothing flies, and the board has stopped rushing in.
    bool readyToShoot() const {
        return m_pLayer->isGameRunning() && m_pLayer->canShoot() && m_pLayer->getReadySprite() &&
               !m_pLayer->getShootSprite() && !m_pLayer->isPaused() && m_pLayer->getMoveSpeed() > -1.f &&
               !m_pLayer->isChainRunning();
    }

    // Bubbles that fell score with the combo of the moment they leave the
    // screen: the strong setting lets them leave before a shot that matches
    // nothing (which would reset the combo), and shoots at once when its shot
    // matches (they then score one combo step higher). True when it waited.
    bool waitForFallers(const ShotPlan& plan) {
        if (m_tOptions.setting != SETTING_STRONG || !m_pLayer->existDynamicBody()) return false;
        const Outcome& o = plan.outcome;
        if (o.matched + o.dropped > 0 && !o.popped && !o.swallowed) return false;
        for (int i = 0; i < kMaxFallFrames && m_pLayer->existDynamicBody() && !decided(); ++i) step(1);
        return true;
    }

    BoardView view() {
        BoardView v;
        v.grid = &seenBoard();
        v.minRow = m_pLayer->getMinRow();
        v.maxRow = m_pLayer->getMaxRow();
        v.scrollPerFrame = m_pLayer->getMoveSpeed() * kPixelsPerMetre / 60.f;
        v.scrollOffset = m_pLayer->getScrollOffset() + v.scrollPerFrame * m_iFireDelay;
        return v;
    }

    ShotContext context() const {
        ShotContext c;
        BubbleSprite* ready = m_pLayer->getReadySprite();
        BubbleSprite* next = m_pLayer->getNextSprite();
        c.readyColour = ready ? ready->getSpriteFlag() : -1;
        c.readyProp = ready ? ready->m_iPropType : PROP_NONE;
        c.nextColour = next ? next->getSpriteFlag() : -1;
        c.nextProp = next ? next->m_iPropType : PROP_NONE;
        c.comboCount = m_pLayer->getComboCount();
        c.shotsLeft = m_pLayer->getCanShootNum();
        c.bombClockRunning = m_pLayer->isBombClockRunning();
        c.bombSecondsLeft = m_pLayer->getBombDelayTime();
        c.highLineY = m_pLayer->getHighLine() ? m_pLayer->getHighLine()->getPositionY() : 0.f;
        c.lowestY = lowestBubblePoint(m_pLayer->getBoard(), m_pLayer->getMaxRow(), m_pLayer->getScrollOffset()).y;
        c.ownedThrough = g_iProp_Through;
        c.ownedBomb = g_iProp_Bomb;
        c.ownedChain = g_iProp_Chain;
        c.ownedCross = g_iProp_Cross;
        return c;
    }

    void tap(float x, float y) {
        m_host.touchDown(x, y);
        step(1);
        m_host.touchUp(x, y);
        step(1);
    }

    // A point on the aim line that is on the screen and above the aiming threshold.
    static engine::Vec2 aimPoint(float angle) {
        float c = std::cos(angle), s = std::sin(angle);
        float reach = 700.f;
        if (s > 1e-4f) reach = std::min(reach, (950.f - kLaunchY) / s);
        if (std::fabs(c) > 1e-4f) reach = std::min(reach, (c > 0 ? 535.f - kLaunchX : kLaunchX - 5.f) / std::fabs(c));
        return engine::Vec2(kLaunchX + c * reach, kLaunchY + s * reach);
    }

    // Near the red line the recovery pushes the board back up, or else the time
    // stop holds it: from the level props' end of the bar (slid there and back).
    bool useLevelProp(const ShotContext& ctx, RunResult& result) {
        if (!(ctx.lowestY > 0.f && ctx.lowestY < kLevelPropY)) return false;
        if (m_pLayer->isRecoveryForce() || m_pLayer->isTimeStands()) return false;
        int32_t* counter = g_iProp_RecoveryForce > 0 ? &g_iProp_RecoveryForce
                                                     : (g_iProp_TimeStands > 0 ? &g_iProp_TimeStands : nullptr);
        if (!counter) return false;
        int before = *counter;
        float x = counter == &g_iProp_RecoveryForce ? kRecoveryX : kTimeStandsX;
        tap(kSlideX, kSlideY);
        step(kSlideFrames);
        tap(x, kBarY);
        tap(kSlideX, kSlideY);
        step(kSlideFrames);
        if (*counter >= before) return false;
        ++result.propsUsed;
        return true;
    }

    void shoot(RunResult& result) {
        ShotContext ctx = context();
        if (useLevelProp(ctx, result)) return;
        BoardView v = view();
        ShotPlan plan = chooseShot(v, ctx, m_tChoice, m_rng);
        if (isPlayer() && plan.valid) {
            Flight flight = predictFlight(v, plan.angle);
            plan.angle = humanAim(plan.angle, aimSpreadDegrees(flight, plan.angle, m_tChoice.aim), m_tChoice.aim, m_rng);
        }
        if (!plan.valid) {
            step(1);
            return;
        }
        if (waitForFallers(plan)) return;  // the board moved on: plan again
        if (m_bTrace) traceDecision(m_pLayer, result.shots, ctx, plan);
        if (plan.loadProp != PROP_NONE) {
            int before = m_pLayer->getReadySprite()->m_iPropType;
            tap(barButtonX(plan.loadProp), kBarY);
            if (!m_pLayer->getReadySprite() || m_pLayer->getReadySprite()->m_iPropType == before) return;
            ++result.propsUsed;
        } else if (plan.swap) {
            BubbleSprite* next = m_pLayer->getNextSprite();
            tap(kNextX, kNextY);
            if (m_pLayer->getReadySprite() != next) return;
        }
        if (m_pLayer->getReadySprite() && m_pLayer->getReadySprite()->m_iPropType != PROP_NONE &&
            plan.loadProp == PROP_NONE)
            ++result.propsUsed;
        // The board moved while the bubbles were swapped or the prop loaded.
        v = view();
        fire(plan, v, result);
    }

    void fire(const ShotPlan& plan, const BoardView& v, RunResult& result) {
        engine::Vec2 aim = aimPoint(plan.angle);
        int colour = m_pLayer->getReadySprite()->getSpriteFlag();
        int before = realBubbles(m_pLayer);
        Flight forecast;
        if (m_bTrace) forecast = predictFlight(v, plan.angle, true);
        std::vector<std::vector<int>> board;
        if (m_bTrace)
            for (int r = 0; r < BOARD_ROWS; ++r)
                for (int c = 0; c < BOARD_COLS; ++c) board.push_back(m_pLayer->bubbleAt(r, c).vecFlag);
        // The finger stays down until the launcher has got ready and the last
        // shot's fire animation is over: its end puts the idle pose back, which
        // turns the ready bubble straight up again, and a shot fired in that
        // frame would fly up instead of along the aim.
        m_host.touchDown(aim.x, aim.y);
        int held = 0;
        do {
            step(1);
            ++held;
        } while (held < kMinHoldFrames || (m_iFrames - m_iLastLaunchFrame < kFireAnimationFrames && held < 60));
        m_host.touchUp(aim.x, aim.y);
        bool launched = false;
        std::vector<BoardPoint> flown;
        for (int i = 1; i < 360 && !decided(); ++i) {
            step(1);
            BubbleSprite* shot = m_pLayer->getShootSprite();
            if (shot && m_bTrace) flown.push_back(BoardPoint{shot->getPositionX(), shot->getPositionY()});
            if (!launched && shot) {
                launched = true;
                m_iLastLaunchFrame = m_iFrames;
                m_iFireDelay = held + i;  // frames from the finger going down to the launch
            }
            if (launched && !shot && m_pLayer->canShoot()) break;
        }
        if (!launched) return;  // the launcher did not take the touch
        ++result.shots;
        m_bThought = false;
        step(2);  // the removal steps run in the next frame
        int after = realBubbles(m_pLayer);
        bool asForecast = forecastHeld(plan, colour, before, after);
        // The player model's aim is off on purpose: its landings say nothing of the forecast.
        if (!isPlayer()) {
            ++result.forecastShots;
            if (asForecast) ++result.forecastHits;
        }
        if (m_bTrace) {
            traceLanding(asForecast, after, forecast, flown);
            for (int r = 0; r < BOARD_ROWS; ++r)
                for (int c = 0; c < BOARD_COLS; ++c)
                    if (board[r * BOARD_COLS + c] != m_pLayer->bubbleAt(r, c).vecFlag)
                        std::fprintf(stderr, "     changed (%d,%d): %zu -> %zu codes\n", r, c, board[r * BOARD_COLS + c].size(),
                                     m_pLayer->bubbleAt(r, c).vecFlag.size());
        }
    }

    // The forecast was right when as many bubbles left the board as it said and
    // a shot it said would stay is in its cell.
    bool forecastHeld(const ShotPlan& plan, int colour, int before, int after) const {
        int landed = plan.outcome.landed ? 1 : 0;
        if (after != before + landed - plan.outcome.matched - plan.outcome.dropped) return false;
        if (!plan.outcome.stays) return true;
        if (!plan.cell.valid()) return false;
        const std::vector<int>& f = m_pLayer->bubbleAt(plan.cell.nRow, plan.cell.nCol).vecFlag;
        return !f.empty() && f.front() == colour;
    }

    void finish(RunResult& result) {
        if (m_pLayer->isVictory()) {
            for (int i = 0; i < 900 && m_pLayer->getStarsEarned() < 0; ++i) step(1);
            result.won = true;
            result.cause = "cleared";
            result.stars = std::max(0, m_pLayer->getStarsEarned());
        } else if (m_pLayer->isFailure()) {
            result.cause = m_pLayer->getFailureCause();
        } else {
            result.cause = "timeout";
        }
        result.score = m_pLayer->getScoreNum();
        result.threeStarScore = m_pLayer->getThreeStarScore();
        int left = result.won ? 0 : realBubbles(m_pLayer);
        result.clearedPerShot = result.shots > 0 ? double(m_iInitialBubbles - left) / result.shots : 0.0;
    }

    HeadlessHost& m_host;
    GameLayer* m_pLayer;
    PlayOptions m_tOptions;
    ChoiceOptions m_tChoice;
    std::mt19937 m_rng;
    int m_iFrames = 0;
    int m_iFireDelay = kDefaultFireDelay;
    int m_iLastLaunchFrame = -1000;
    int m_iInitialBubbles = 0;
    bool m_bTrace = botTraceOn();
    bool m_bThought = false;  // the player model has looked at the board for this shot
    BubbleGrid m_arrSeen;
};

}  // namespace

std::string readLevelFile(const std::string& path) {
    std::string text = readAll(path);
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return std::string();
    if (text[start] == '<') return text;
    std::string decoded;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (!base64Decode(text.substr(start), decoded, Base64Mode::Strict)) return std::string();
    return decoded;
}

std::string makeDataDir() {
    char tmpl[] = "/tmp/bubble-ark-bot-XXXXXX";
    char* dir = mkdtemp(tmpl);
    return dir ? std::string(dir) + "/" : std::string();
}

void removeDataDir(const std::string& dir) {
    if (dir.empty() || dir.find("/tmp/bubble-ark-bot-") != 0) return;
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "bubble-ark-bot: could not remove %s\n", dir.c_str());
}

void flushSettings() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->isDirty()) settings->flush();
}

RunResult playLevel(const LevelSource& source, const PlayOptions& options) {
    RunResult result;
    result.story = source.story;
    result.level = source.level;
    result.setting = options.setting;
    result.seed = options.seed;
    double cpu0 = cpuSeconds();
    resetApplication();
    const bool campaign = !options.dataDir.empty();
    std::string dataDir = campaign ? options.dataDir : makeDataDir();
    placeLevel(dataDir, options.assetsDir, source);
    {
        HeadlessOptions hostOptions;
        hostOptions.assetsDir = options.assetsDir;
        hostOptions.dataDir = dataDir;
        HeadlessHost host(hostOptions);
        // The game seeds its draws from the clock: one start time per seed, and a
        // clock that follows the virtual frames.
        const long long start = options.clock ? options.clock : 1700000000LL + 86400LL * options.seed;
        engine::setTimeOverride([start, &host] { return static_cast<time_t>(start + host.frame() / 60); });
        // Sound and music stay as a new player has them (on): no switch may
        // change what the bot measures.
        if (campaign) loadUserData();
        if (options.noProps) {
            for (int32_t* count : {&g_iProp_TimeStands, &g_iProp_RecoveryForce, &g_iProp_CleanUp, &g_iProp_Through,
                                   &g_iProp_Bomb, &g_iProp_Chain, &g_iProp_Cross})
                *count = 0;
        }
        XmlManager::shareXmlManager()->m_iCurStory = source.story;
        XmlManager::shareXmlManager()->m_iCurLevel = source.level;
        loadGameSheets();
        engine::Scene* scene = GameLayer::scene(e_GamePattern_Story);
        GameLayer* layer = GameLayer::findIn(scene);
        if (!layer) {
            result.cause = "noLevel";
        } else {
            host.runScene(scene);
            Player(host, layer, options).play(result);
        }
        if (campaign) {
            // As going to the background after the level: the settings store
            // (the clouds' key among them) and the user database are written.
            flushSettings();
            if (!saveUserData(USERDATA_SAVE_BACKGROUND))
                std::fprintf(stderr, "bubble-ark-bot: the campaign's user data could not be saved in %s\n", dataDir.c_str());
            result.stock = {g_iProp_TimeStands, g_iProp_RecoveryForce, g_iProp_CleanUp, g_iProp_Through,
                            g_iProp_Bomb,       g_iProp_Chain,         g_iProp_Cross,   g_iCoin};
        }
        engine::clearTimeOverride();
    }
    resetApplication();
    if (!campaign) removeDataDir(dataDir);
    result.cpuSeconds = cpuSeconds() - cpu0;
    return result;
}
