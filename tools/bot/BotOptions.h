// The bot's command line:
//   bubble-ark-bot [--all | --story S [--level L] | --levels-dir DIR] [--seeds N] [--seed-base K]
//                  [--setting strong|weak|player|both|all] [--jobs N] [--assets DIR] [--out DIR] [--quiet]
//   bubble-ark-bot --campaign [--seeds N] [--seed-base K] [--setting S] [--clock SECONDS]
//                  [--per-day N] [--retries N] [--budget N] [--jobs N] [--assets DIR] [--out DIR] [--quiet]
// With BA_BOT_NO_PROPS=1 in the environment every run starts without props
// (the player model's single-level runs always do).
#pragma once
#include <string>
#include <vector>
#include "ShotChoice.h"

struct BotOptions {
    int story = 0;            // 0: every story
    int level = 0;            // 0: every level of the chosen stories
    std::string levelsDir;    // compiled levels to play instead of the shipped ones
    int seeds = 3;
    int seedBase = 0;
    // The settings to play, by BotSetting (all three unless --setting says).
    bool settings[SETTING_COUNT] = {true, true, true};
    bool plays(int setting) const { return settings[setting]; }
    int jobs = 4;
    std::string assetsDir;
    std::string outDir;
    bool quiet = false;
    // The campaign run: one player per seed through all 150 levels.
    bool campaign = false;
    long long clock = 1700000000LL;  // the campaign's first day
    int perDay = 15, retries = 12, budget = 2000;
    bool noProps = false;     // BA_BOT_NO_PROPS=1 in the environment: no prop stock at the start
};

// 0 on success, 1 after --help (usage printed), 2 on a bad command line
// (message printed to stderr).
int parseBotOptions(int argc, char** argv, BotOptions& options);
const char* botUsage();
