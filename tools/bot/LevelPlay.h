// One level played by the bot in the real game: the headless host with the
// null renderer and a virtual clock, the level opened as level selection opens
// it, and every shot given as a person gives it (touches on the launcher, the
// next bubble and the prop bar). The board is only read, never written.
#pragma once
#include <string>
#include <vector>
#include "ShotChoice.h"

struct LevelSource {
    int story = 1;            // 1..6
    int level = 1;            // 1..25
    std::string decodedXml;   // the level's XML when it comes from --levels-dir; empty = the shipped one
};

struct PlayOptions {
    std::string assetsDir;
    BotSetting setting = SETTING_STRONG;
    int seed = 0;             // picks the game's clock, which seeds its random draws
    int maxFrames = 60 * 60 * 6;  // six minutes of game time, then the run counts as lost ("timeout")
    // Start without a new player's prop stock (one of each): only the free
    // props the launcher hands out are played. The command line sets it from
    // the environment switch BA_BOT_NO_PROPS=1.
    bool noProps = false;
    // A campaign's data directory, kept across levels (empty: a fresh one made
    // and removed for this run). With it the user database is read before the
    // level, as the game reads it at start-up, and saved after it, as going to
    // the background saves it: props and coins carry over.
    std::string dataDir;
    // The game's clock at the level's start, in seconds since the epoch (0: a
    // day per seed from 14 November 2023).
    long long clock = 0;
};

struct RunResult {
    int story = 0, level = 0;
    BotSetting setting = SETTING_STRONG;
    int seed = 0;
    bool won = false;
    std::string cause;        // "cleared", or why it was lost: "redLine", "noShots", "bomb", "timeout", "noLevel"
    int shots = 0;
    int score = 0;
    int stars = 0;
    int threeStarScore = 0;   // the level's three-star threshold
    double clearedPerShot = 0.0;
    int propsUsed = 0;
    // Campaign runs: the user database's seven prop counters (time stop,
    // recovery, clean-up, through, bomb, chain, cross) and the coins, as saved
    // after the level.
    std::vector<int> stock;
    int forecastHits = 0, forecastShots = 0;  // shots whose landing the forecast got right
    double cpuSeconds = 0.0;
};

// The game's state must be fresh (it is reset on the way in and out).
RunResult playLevel(const LevelSource& source, const PlayOptions& options);

// A fresh data directory under /tmp for one run ("" when none can be made), and
// its removal (only of directories made so).
std::string makeDataDir();
void removeDataDir(const std::string& dir);
// What going to the background writes besides the user database: the settings
// store, when something changed it (the clouds' key, the daily reward's date).
void flushSettings();

// Reads one compiled level file (base64 as shipped, or plain XML) into XML text;
// empty when it cannot be read.
std::string readLevelFile(const std::string& path);
