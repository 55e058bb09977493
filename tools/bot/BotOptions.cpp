// Parsing of the bot's command line; every fault is one clear message.
#include "BotOptions.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "StoryNames.h"

namespace {

// Turns the words of the command line into a BotOptions, one pass from left to right, so a later
// option overrides an earlier one. Numeric values go through parseInt, which writes its result
// after the whole text and the range have passed; on failure the target keeps its old value. It
// clears errno first because strtol reports overflow there, and it checks where the reading
// stopped, so "12x" is refused. Checks that involve two options wait until the loop has ended.
bool parseInt(const char* text, int lo, int hi, int& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// Shown on stdout for --help, and on stderr after an unknown option or a missing value. The ranges
// and defaults written here are plain text, so a change to a limit in parseBotOptions or a default
// in BotOptions has to be repeated by hand.
const char* botUsage() {
    return "usage: bubble-ark-bot [--all | --story S [--level L] | --levels-dir DIR] [--seeds N] [--seed-base K]\n"
           "                      [--setting strong|weak|player|both|all] [--jobs N] [--assets DIR] [--out DIR] [--quiet]\n"
           "  S is a story number (1-6) or name (Forest ... Volcano), L a level (1-25).\n"
           "  strong: the best shot, aimed exactly, seeing the whole board (clouds too);\n"
           "  weak: one of the three best, aimed exactly, seeing the whole board;\n"
           "  player: the player model, seeing what the screen shows, aiming with a person's error,\n"
           "  thinking between shots, without a prop stock; both = strong and weak; all (default) = the three.\n"
           "  Writes levels.csv, summary.txt and difficulty.png into --out (default build/level-report).\n"
           "usage: bubble-ark-bot --campaign [--seeds N] [--seed-base K] [--setting S] [--clock SECONDS]\n"
           "                      [--per-day N] [--retries N] [--budget N] [--jobs N] [--assets DIR] [--out DIR]\n"
           "  One player per seed plays the 150 levels in order in one data directory (the player model\n"
           "  unless --setting names one other setting); the clock starts at --clock (seed k 40k days later,\n"
           "  so each seed meets other draws of the game) and a day passes every --per-day attempts (15);\n"
           "  a lost level is tried up to --retries times (12); the run gives up after --budget attempts\n"
           "  (2000); before another try at a lost level it buys a bomb and a recovery in the shop when it\n"
           "  holds none, and before a new level a bomb when it holds none and 1000 coins stay. Writes\n"
           "  campaign.csv and campaign.txt into --out; with --setting strong (a real player's stock, no\n"
           "  props handed out per level) campaign.txt lists the levels won at the first try on fewer\n"
           "  than 19 of 20 seeds.\n"
           "  BA_BOT_NO_PROPS=1 in the environment: every run starts without the new player's props.\n";
}

// Options are stored as they are met, so after a return of 1 or 2 the struct may already hold the
// values of earlier words. The caller should go on with it after 0.
int parseBotOptions(int argc, char** argv, BotOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The word after the option, or null at the end of the line. Branches that use it call
        // need() first and then step i past it, or the value would be read as an option of its
        // own.
        const char* v = (i + 1 < argc) ? argv[i + 1] : nullptr;
        auto need = [&](const char* what) {
            if (v) return true;
            std::fprintf(stderr, "bubble-ark-bot: %s wants %s\n%s", arg.c_str(), what, botUsage());
            return false;
        };
        // Returns the exit code itself, so a branch can report the fault and leave in one
        // statement.
        auto bad = [&](const char* what) {
            std::fprintf(stderr, "bubble-ark-bot: %s wants %s, not \"%s\"\n", arg.c_str(), what, v ? v : "");
            return 2;
        };
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", botUsage());
            return 1;
        } else if (arg == "--all") {
            // Clears both choices, so "--story 2 --level 3 --all" plays everything, while a
            // --story after --all narrows the run again.
            o.story = 0;
            o.level = 0;
        } else if (arg == "--campaign") {
            o.campaign = true;
        } else if (arg == "--clock") {
            if (!need("seconds since 1970")) return 2;
            char* end = nullptr;
            long long t = std::strtoll(v, &end, 10);
            // An empty value needs its own test, since strtoll then stops at the terminator just
            // as it does after a good number. Overflow needs no errno here: strtoll returns the
            // largest or smallest long long, and both lie outside 0 to 4000000000.
            if (!*v || *end != '\0' || t < 0 || t > 4000000000LL) return bad("seconds since 1970");
            o.clock = t;
            ++i;
        } else if (arg == "--per-day" || arg == "--retries" || arg == "--budget") {
            if (!need("a count")) return 2;
            // The three counts share one range, so a reference picks the field and parseInt writes
            // straight into it.
            int& n = arg == "--per-day" ? o.perDay : (arg == "--retries" ? o.retries : o.budget);
            if (!parseInt(v, 1, 100000, n)) return bad("a count 1-100000");
            ++i;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--story") {
            if (!need("a story")) return 2;
            int n = storyNumber(v);
            // A name is tried first; 0 means it matched none, and the text is then read as a
            // number. "3" that is no name thus ends as n = 3, and "7" is refused.
            if (n == 0 && !parseInt(v, 1, STORY_COUNT, n)) return bad("a story number 1-6 or name");
            o.story = n;
            ++i;
        } else if (arg == "--level") {
            if (!need("a level")) return 2;
            if (!parseInt(v, 1, 25, o.level)) return bad("a level 1-25");
            ++i;
        } else if (arg == "--levels-dir") {
            if (!need("a directory")) return 2;
            o.levelsDir = v;
            ++i;
        } else if (arg == "--seeds") {
            if (!need("a count")) return 2;
            if (!parseInt(v, 1, 1000, o.seeds)) return bad("a count 1-1000");
            ++i;
        } else if (arg == "--seed-base") {
            if (!need("a number")) return 2;
            if (!parseInt(v, 0, 1000000, o.seedBase)) return bad("a number 0-1000000");
            ++i;
        } else if (arg == "--setting") {
            if (!need("strong, weak, player, both or all")) return 2;
            std::string s = v;
            // The word is worked out in full before the options change. "both" gives strong and
            // weak without player, and the three assignments below replace the defaults, which
            // have all settings on.
            bool strong = s == "strong" || s == "both" || s == "all", weak = s == "weak" || s == "both" || s == "all";
            bool player = s == "player" || s == "all";
            if (!strong && !weak && !player) return bad("strong, weak, player, both or all");
            o.settings[SETTING_STRONG] = strong;
            o.settings[SETTING_WEAK] = weak;
            o.settings[SETTING_PLAYER] = player;
            ++i;
        } else if (arg == "--jobs") {
            if (!need("a count")) return 2;
            if (!parseInt(v, 1, 256, o.jobs)) return bad("a count 1-256");
            ++i;
        } else if (arg == "--assets") {
            if (!need("a directory")) return 2;
            o.assetsDir = v;
            ++i;
        } else if (arg == "--out") {
            if (!need("a directory")) return 2;
            o.outDir = v;
            ++i;
        } else {
            std::fprintf(stderr, "bubble-ark-bot: unknown option \"%s\"\n%s", arg.c_str(), botUsage());
            return 2;
        }
    }
    // Tested after the loop so that --level may stand before --story. Level numbers repeat in the
    // stories, so a level without a story names no single board.
    if (o.level != 0 && o.story == 0) {
        std::fprintf(stderr, "bubble-ark-bot: --level needs --story\n");
        return 2;
    }
    return 0;
}
