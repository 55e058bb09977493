// The campaign run: one player, one data directory, the 150 levels in the order
// a player meets them. A lost level is tried again up to a limit; a story opens
// when the one before holds its stars (the player replays its weakest levels
// for more until it does); days pass at a set pace of attempts, and each new
// day the title screen grants its daily reward; props and coins are the ones
// the game keeps in its user database, spent and earned as it grants them and
// bought in the shop before another try at a level just lost.
#pragma once
#include <string>
#include <vector>
#include "ShotChoice.h"

struct CampaignOptions {
    std::string assetsDir;
    BotSetting setting = SETTING_PLAYER;
    int seed = 0;
    // The game's clock at seed 0's first attempt (--clock); seed k starts k days
    // later. The game seeds its draws (next colours, free props) from the clock,
    // so without that the strong setting, which draws nothing of its own, would
    // play the same campaign on every seed.
    long long clock = 1700000000LL;
    int attemptsPerDay = 15;         // a day passes after this many attempts
    int retries = 12;                // attempts at a lost level before the player is stuck there
    int replaysPerLevel = 4;         // replays of a won level for stars, each
    int attemptBudget = 2000;        // the campaign gives up after this many attempts
    bool shop = true;                // the shop visits of visitCampaignShop: after a loss, and before a level with coins to spare
};

// The shot props in the user database's order, then the coins.
enum { STOCK_TIME_STANDS, STOCK_RECOVERY, STOCK_CLEAN_UP, STOCK_THROUGH, STOCK_BOMB, STOCK_CHAIN, STOCK_CROSS,
       STOCK_COINS, STOCK_COUNT };

struct CampaignLevel {
    int story = 0, level = 0;
    int attempts = 0;          // until the first win (or until stuck)
    bool firstTry = false;     // won at the first attempt
    bool won = false;
    int shots = 0;             // over every attempt until the first win
    int stars = 0;             // best, replays included
    int replays = 0;           // won again later for stars
    int stock[STOCK_COUNT] = {};  // the stock after the level was first won (or given up)
};

struct CampaignResult {
    int seed = 0;
    std::vector<CampaignLevel> levels;
    int attempts = 0, days = 0;
    bool finished = false;     // Volcano 25 won
    std::string stuck;         // where and why the player could go no further (empty: it could)
};

CampaignResult runCampaign(const CampaignOptions& options);

// The shop on the campaign's data directory at the game's clock `now`. Before
// another try at a level just lost (`afterLoss`) a player who holds no bomb buys
// one, and one who holds no recovery buys one, each while the coins last. Before
// a new level a player with coins to spare keeps one bomb: it buys one when it
// holds none and `kCampaignCoinReserve` coins stay after the purchase.
const int kCampaignCoinReserve = 1000;
void visitCampaignShop(const std::string& dataDir, const std::string& assetsDir, long long now, bool afterLoss = true);

// The worker's hand-over (one line per level and a closing line) and back.
std::string formatCampaignRecord(const CampaignResult& result);
CampaignResult parseCampaignRecord(const std::string& text);
// campaign.csv: one line per seed and level.
std::string formatCampaignCsv(const std::vector<CampaignResult>& results);
// campaign.txt: attempts, first-try win rate, shots and stars per level over the
// seeds, the stock over the campaign, where players got stuck.
std::string formatCampaignSummary(const std::vector<CampaignResult>& results, const CampaignOptions& options);
