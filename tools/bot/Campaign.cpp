// One campaign in one process: the levels in order, the title screen once a
// day, story selection opening the next story, all in one data directory.
#include "Campaign.h"
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include "GameGlobals.h"
#include "GameReset.h"
#include "LevelPlay.h"
#include "ShopRules.h"
#include "StartLayer.h"
#include "StoreLayer.h"
#include "StoryNames.h"
#include "UserData.h"
#include "XmlManager.h"
#include "engine/Random.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "headless/HeadlessHost.h"

namespace {

const int kLevelsPerStory = 25;
// The title screen's reward board slides in within a second.
const int kTitleFrames = 90;
// The shop slides in and answers a tap within half a second.
const int kShopFrames = 30;
// Minutes of the clock between two attempts of a day.
const long long kSecondsPerAttempt = 300;
const long long kDaysBetweenSeeds = 40;


// The game as a process starts it on the campaign's directory, for one call.
template <class F>
void withGame(const std::string& dataDir, const std::string& assetsDir, long long now, F body) {
    resetApplication();
    {
        HeadlessOptions options;
        options.assetsDir = assetsDir;
        options.dataDir = dataDir;
        HeadlessHost host(options);
        engine::setTimeOverride([now, &host] { return static_cast<time_t>(now + host.frame() / 60); });
        loadUserData();
        body(host);
        flushSettings();
        engine::clearTimeOverride();
    }
    resetApplication();
}

// The title screen of a new day: it grants the day's reward and saves it.
void visitTitle(const std::string& dataDir, const std::string& assetsDir, long long now) {
    withGame(dataDir, assetsDir, now, [](HeadlessHost& host) {
        host.runScene(StartLayer::scene());
        host.step(kTitleFrames);
        saveUserData(USERDATA_SAVE_BACKGROUND);
    });
}

// Story selection: a tap on story `story` opens it when it is open already or
// the story before holds its stars. False while it stays locked.
bool openStory(const std::string& dataDir, const std::string& assetsDir, long long now, int story) {
    bool open = false;
    withGame(dataDir, assetsDir, now, [&](HeadlessHost&) {
        XmlManager* progress = XmlManager::shareXmlManager();
        if (!progress->SetStoryInfo() || !progress->canOpenStory(story)) return;
        progress->m_iCurStory = story;
        open = !progress->m_vStories[story - 1].bLock || progress->openTheStory();
    });
    return open;
}

struct Campaign {
    const CampaignOptions& o;
    CampaignResult result;
    std::string dataDir;
    int day = -1;
    std::vector<int> stock;

    explicit Campaign(const CampaignOptions& options) : o(options) {}

    // The game seeds its draws from the clock, so each seed's player starts on
    // its own day (40 days apart, more than a campaign takes): with one start
    // for all, every seed met the same colours and a setting that aims exactly
    // played the same campaign twenty times.
    long long now() const {
        return o.clock + kDaysBetweenSeeds * 86400LL * o.seed + 86400LL * (result.attempts / o.attemptsPerDay) +
               kSecondsPerAttempt * (result.attempts % o.attemptsPerDay);
    }

    RunResult attempt(int story, int level, bool retry = false) {
        int today = result.attempts / o.attemptsPerDay;
        if (today != day) {
            day = today;
            visitTitle(dataDir, o.assetsDir, now());
        }
        if (o.shop && (retry || wantsSpareBomb())) visitCampaignShop(dataDir, o.assetsDir, now(), retry);
        LevelSource source;
        source.story = story;
        source.level = level;
        PlayOptions play;
        play.assetsDir = o.assetsDir;
        play.setting = o.setting;
        play.seed = o.seed * 100000 + result.attempts;
        play.dataDir = dataDir;
        play.clock = now();
        ++result.attempts;
        RunResult r = playLevel(source, play);
        if (!r.stock.empty()) stock = r.stock;
        return r;
    }

    // The stock after the last level says whether the shop has a bomb to sell
    // before the next one (the visit itself checks again).
    bool wantsSpareBomb() const {
        return stock.size() > STOCK_COINS && stock[STOCK_BOMB] == 0 &&
               stock[STOCK_COINS] >= shopEntry(SHOP_BOMB).iPrice + kCampaignCoinReserve;
    }

    bool overBudget() const { return result.attempts >= o.attemptBudget; }

    // Plays a level until it is won; false when the player gives up on it.
    bool playUntilWon(CampaignLevel& rec) {
        while (!overBudget()) {
            RunResult r = attempt(rec.story, rec.level, rec.attempts > 0);
            if (rec.attempts == 0) rec.firstTry = r.won;
            ++rec.attempts;
            rec.shots += r.shots;
            if (r.won) {
                rec.won = true;
                rec.stars = std::max(rec.stars, r.stars);
                return true;
            }
            if (rec.attempts >= o.retries) return false;
        }
        return false;
    }

    int storyStars(int story) const {
        int n = 0;
        for (const CampaignLevel& l : result.levels)
            if (l.story == story) n += l.stars;
        return n;
    }

    // Replays the story's weakest level (fewest stars, then the earliest) for
    // more stars; false when no level is left worth another try.
    bool replayForStars(int story) {
        CampaignLevel* pick = nullptr;
        for (CampaignLevel& l : result.levels)
            if (l.story == story && l.stars < 3 && l.replays < o.replaysPerLevel && (!pick || l.stars < pick->stars))
                pick = &l;
        if (!pick || overBudget()) return false;
        ++pick->replays;
        RunResult r = attempt(pick->story, pick->level);
        if (r.won) pick->stars = std::max(pick->stars, r.stars);
        return true;
    }

    void stuckAt(const std::string& where) {
        result.stuck = where + (overBudget() ? " (attempt budget spent)" : "");
    }

    void run() {
        dataDir = makeDataDir();
        if (dataDir.empty()) {
            result.stuck = "no data directory";
            return;
        }
        result.seed = o.seed;
        for (int story = 1; story <= STORY_COUNT && result.stuck.empty(); ++story) {
            while (!openStory(dataDir, o.assetsDir, now(), story))
                if (!replayForStars(story - 1)) {
                    stuckAt(std::string(storyName(story)) + " locked with " + std::to_string(storyStars(story - 1)) +
                            " stars in " + storyName(story - 1));
                    break;
                }
            for (int level = 1; level <= kLevelsPerStory && result.stuck.empty(); ++level) {
                CampaignLevel rec;
                rec.story = story;
                rec.level = level;
                bool won = playUntilWon(rec);
                if (rec.attempts == 0) {
                    stuckAt(std::string("before ") + storyName(story) + " " + std::to_string(level));
                    break;
                }
                for (int i = 0; i < STOCK_COUNT && i < static_cast<int>(stock.size()); ++i) rec.stock[i] = stock[i];
                result.levels.push_back(rec);
                if (!won) stuckAt(std::string(storyName(story)) + " " + std::to_string(level) + " lost " +
                                  std::to_string(rec.attempts) + " times");
            }
        }
        result.finished = result.stuck.empty();
        result.days = result.attempts ? (result.attempts - 1) / o.attemptsPerDay + 1 : 0;
        removeDataDir(dataDir);
    }
};

}  // namespace

// The shop's buy buttons are tapped where they stand on the screen; the shop
// saves each purchase itself.
void visitCampaignShop(const std::string& dataDir, const std::string& assetsDir, long long now, bool afterLoss) {
    withGame(dataDir, assetsDir, now, [afterLoss](HeadlessHost& host) {
        engine::Scene* scene = StoreLayer::scene(STORE_FROM_LEVELS);
        StoreLayer* store = nullptr;
        for (engine::Node* child : scene->getChildren())
            if (StoreLayer* layer = dynamic_cast<StoreLayer*>(child)) store = layer;
        host.runScene(scene);
        host.step(kShopFrames);
        if (!store) return;
        const std::pair<int, int32_t*> wanted[] = {{SHOP_BOMB, &g_iProp_Bomb}, {SHOP_RECOVERY, &g_iProp_RecoveryForce}};
        const int reserve = afterLoss ? 0 : kCampaignCoinReserve;
        for (const auto& w : wanted) {
            if (!afterLoss && w.first != SHOP_BOMB) continue;
            engine::MenuItem* button = store->getBuyButton(w.first);
            if (*w.second > 0 || !button || g_iCoin < shopEntry(static_cast<SHOP_ITEM>(w.first)).iPrice + reserve)
                continue;
            engine::Vec2 at = button->convertToWorldSpaceAR(engine::Vec2(0.f, 0.f));
            host.touchDown(at.x, at.y);
            host.step(1);
            host.touchUp(at.x, at.y);
            host.step(kShopFrames);
        }
    });
}

CampaignResult runCampaign(const CampaignOptions& options) {
    Campaign c(options);
    c.run();
    return c.result;
}
