// levels.csv, summary.txt and the files' atomic writes.
#include "BotReport.h"
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>
#include <sstream>
#include "StoryNames.h"

// Turns finished runs into the report's texts and writes files so that a reader sees the old or
// the new content, not half of one. The CSV goes both ways: formatLevelsCsv and parseLevelsCsv
// must agree on the order of the columns, and settingName and settingFromName on the words. For
// the summary, runs are gathered into a Tally per level and setting, and the tables, the player's
// curve and the lists of notable levels are read from those tallies.
const char* settingName(BotSetting setting) {
    switch (setting) {
        case SETTING_WEAK: return "weak";
        case SETTING_PLAYER: return "player";
        default: return "strong";
    }
}

BotSetting settingFromName(const std::string& name) {
    if (name == "weak") return SETTING_WEAK;
    if (name == "player") return SETTING_PLAYER;
    return SETTING_STRONG;
}

const char* settingsExplained() {
    return "What each setting knows and does:\n"
           "  strong  sees every cell (under clouds too), aims exactly (0.4 degree fan, forecast of each\n"
           "          landing, one shot deeper), waits for fallers, starts each level with one of each prop.\n"
           "  weak    sees every cell, aims exactly, picks at random among its three best shots, starts\n"
           "          each level with one of each prop.\n"
           "  player  the player model: sees what the screen shows (a bubble under a cloud is a bubble of\n"
           "          unknown colour), weighs each shot by the chance its hand hits it, aims with a normal\n"
           "          error of 1.5 degrees (3.0 for a bank shot whose wall point lies past the aim guide's\n"
           "          dots; one shot in twelve hasty at 6.0), thinks 20-70 frames before each shot, and\n"
           "          starts a level alone without props (the campaign carries a player's stock).\n"
           "With BA_BOT_NO_PROPS=1 the strong and weak settings start without props too.\n";
}

// Eleven columns are written, or fifteen with diagnostics. Cells are not quoted, so a comma inside
// a cause would shift the columns after it when the text is read back.
std::string formatLevelsCsv(const std::vector<RunResult>& runs, bool diagnostics) {
    std::ostringstream out;
    out << "story,level,setting,seed,won,cause,shots,score,stars,cleared_per_shot,props_used"
        << (diagnostics ? ",forecast_hits,forecast_shots,cpu_seconds,three_star_score\n" : "\n");
    for (const RunResult& r : runs) {
        char cleared[32];
        // Rounded to two decimals, so a run read back from the text carries 0.67 where the
        // original may have held 0.6667.
        std::snprintf(cleared, sizeof cleared, "%.2f", r.clearedPerShot);
        out << storyName(r.story) << ',' << r.level << ',' << settingName(r.setting) << ',' << r.seed << ','
            << (r.won ? 1 : 0) << ',' << r.cause << ',' << r.shots << ',' << r.score << ',' << r.stars << ','
            << cleared << ',' << r.propsUsed;
        if (diagnostics) {
            char cpu[32];
            std::snprintf(cpu, sizeof cpu, "%.4f", r.cpuSeconds);
            out << ',' << r.forecastHits << ',' << r.forecastShots << ',' << cpu << ',' << r.threeStarScore;
        }
        out << '\n';
    }
    return out.str();
}

std::vector<RunResult> parseLevelsCsv(const std::string& text) {
    std::vector<RunResult> runs;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ls(line);
        std::string cell;
        while (std::getline(ls, cell, ',')) f.push_back(cell);
        // The size test comes first because an empty line gives no cells and f[0] would not exist.
        // The header line is known by its first cell.
        if (f.size() < 11 || f[0] == "story") continue;
        RunResult r;
        r.story = storyNumber(f[0]);
        if (r.story == 0) continue;
        // stoi and stod throw on text that is no number or does not fit. The run is added after
        // this block, so a bad cell drops the whole line and no half-filled run gets through.
        try {
            r.level = std::stoi(f[1]);
            r.setting = settingFromName(f[2]);
            r.seed = std::stoi(f[3]);
            r.won = f[4] == "1";
            r.cause = f[5];
            r.shots = std::stoi(f[6]);
            r.score = std::stoi(f[7]);
            r.stars = std::stoi(f[8]);
            r.clearedPerShot = std::stod(f[9]);
            r.propsUsed = std::stoi(f[10]);
            // The diagnostic cells are optional: eleven cells make a complete run, fourteen add
            // the forecast and time figures, and fifteen the three-star score as well. Fields
            // without a cell keep RunResult's defaults.
            if (f.size() >= 14) {
                r.forecastHits = std::stoi(f[11]);
                r.forecastShots = std::stoi(f[12]);
                r.cpuSeconds = std::stod(f[13]);
            }
            if (f.size() >= 15) r.threeStarScore = std::stoi(f[14]);
        } catch (...) {
            continue;
        }
        runs.push_back(r);
    }
    return runs;
}

namespace {

// Running totals from which rates and means are derived on demand. The rates give 0 for an empty
// tally, so code that must tell "no runs" from "no wins" has to look at runs.
struct Tally {
    int runs = 0, wins = 0, shots = 0, threeStar = 0, stars = 0;
    int fewestWinShots = 0;  // the shortest win (0: none)
    double bestShare = 0.0;  // best score as a share of the three-star score
    void add(const RunResult& r) {
        ++runs;
        // Skipped without a three-star score, which also avoids a division by zero. A score of
        // 15000 against 12000 gives 1.25, shown later as 125%.
        if (r.threeStarScore > 0) bestShare = std::max(bestShare, double(r.score) / r.threeStarScore);
        wins += r.won;
        shots += r.shots;
        // Zero stands for "no win yet", so the first win is taken whatever its length and later
        // ones if shorter: wins in 12, 9 and 10 shots leave 9.
        if (r.won && (fewestWinShots == 0 || r.shots < fewestWinShots)) fewestWinShots = r.shots;
        threeStar += r.stars >= 3;
        stars += r.stars;
    }
    double winRate() const { return runs ? 100.0 * wins / runs : 0.0; }
    double meanShots() const { return runs ? double(shots) / runs : 0.0; }
};

struct LevelTally {
    Tally strong, weak, player;
    // Returns a reference so that add() changes the stored tally. Any other value counts as
    // strong, the same fallback as in settingName.
    Tally& of(BotSetting s) { return s == SETTING_WEAK ? weak : (s == SETTING_PLAYER ? player : strong); }
};

// The flag separates a true 0% from a setting that was not played, which shows as a dash.
std::string percent(double v, bool any) {
    if (!any) return "    -";
    char b[16];
    std::snprintf(b, sizeof b, "%5.1f%%", v);
    return b;
}

// Spearman's rank correlation of x with y (ties share their mean rank).
double rankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    // Sorts indices instead of values, so that each rank can be written back to the place its
    // value came from.
    auto ranks = [](const std::vector<double>& v) {
        std::vector<size_t> order(v.size());
        for (size_t i = 0; i < v.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
        std::vector<double> r(v.size());
        for (size_t i = 0; i < order.size();) {
            size_t j = i;
            while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
            // Positions i to j hold equal values and share the mean of their ranks, counted from
            // 1. For 10, 20, 20, 30 the tie has i = 1 and j = 2, giving 3 / 2 + 1 = 2.5, and the
            // ranks are 1, 2.5, 2.5, 4.
            for (size_t k = i; k <= j; ++k) r[order[k]] = (i + j) / 2.0 + 1.0;
            i = j + 1;
        }
        return r;
    };
    // Two points would give a perfect correlation or none, so fewer than three report 0. Both
    // vectors must have the same length, which playerCurve ensures by filling them together.
    if (x.size() < 3) return 0.0;
    std::vector<double> rx = ranks(x), ry = ranks(y);
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) mx += rx[i], my += ry[i];
    mx /= x.size(), my /= x.size();
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    // If one side is all ties, such as a story won on every try, its spread is 0 and the division
    // would fail; 0 is returned instead. Levels 1, 2, 3 with rates 100, 50, 0 give -2 / sqrt(2 *
    // 2) = -1, a steady fall.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

// The player model's curve per story: its first five levels, its last, and
// how strongly the win rate falls with the level number.
std::string playerCurve(const std::map<std::pair<int, int>, LevelTally>& levels) {
    std::ostringstream out;
    char line[200];
    out << "\nPlayer model's curve (first try): levels 1-5, level 25, rank correlation of level with win rate:\n";
    for (int story = 1; story <= STORY_COUNT; ++story) {
        std::vector<double> lv, rate;
        // A rate of 0 is a real result for level 25, so -1 marks the level as not played.
        double early = 0, last = -1;
        int earlyN = 0;
        for (const auto& kv : levels) {
            if (kv.first.first != story || !kv.second.player.runs) continue;
            lv.push_back(kv.first.second);
            rate.push_back(kv.second.player.winRate());
            // Sums the rates of levels, not their runs, so levels weigh the same: 1 win of 1 and 0
            // of 3 average to 50%.
            if (kv.first.second <= 5) early += kv.second.player.winRate(), ++earlyN;
            if (kv.first.second == 25) last = kv.second.player.winRate();
        }
        if (lv.empty()) continue;
        std::snprintf(line, sizeof line, "  %-8s 1-5 %s  25 %s  rho %+.2f\n", storyName(story),
                      percent(earlyN ? early / earlyN : 0.0, earlyN > 0).c_str(), percent(last, last >= 0).c_str(),
                      rankCorrelation(lv, rate));
        out << line;
    }
    return out.str();
}

}  // namespace

std::string formatSummary(const std::vector<RunResult>& runs) {
    // Keyed by story and then level, so the loops below print in playing order whatever order the
    // runs came in.
    std::map<std::pair<int, int>, LevelTally> levels;
    for (const RunResult& r : runs) {
        levels[{r.story, r.level}].of(r.setting).add(r);
    }
    std::ostringstream out;
    char line[256];
    out << "Bubble Ark level report: " << runs.size() << " runs over " << levels.size() << " levels\n\n";
    std::snprintf(line, sizeof line, "%-8s %6s %11s %11s %9s %12s %10s %14s %12s\n", "story", "levels", "player win",
                  "strong win", "weak win", "strong shots", "weak shots", "3-star reach", "strong stars");
    out << line;
    // The six stories, then all of them together.
    for (int i = 1; i <= STORY_COUNT + 1; ++i) {
        // Wraps the last round to 0, which stands for all stories: with six of them, i = 7 gives 7
        // % 7 = 0.
        const int story = i % (STORY_COUNT + 1);
        LevelTally all;
        // These refer into `all`, so they show the runs added to it further down.
        Tally &strong = all.strong, &weak = all.weak, &player = all.player;
        int count = 0, reach = 0;
        for (const auto& kv : levels) {
            if (story != 0 && kv.first.first != story) continue;
            ++count;
            // Adds the raw runs again, so the row's win rate weighs runs and not levels: 1 win of
            // 1 and 0 of 3 make 25% here, unlike the mean in the player's curve.
            for (const RunResult& r : runs)
                if (r.story == kv.first.first && r.level == kv.first.second) all.of(r.setting).add(r);
            // Counts a level once, however many of its strong runs reached three stars.
            reach += kv.second.strong.threeStar > 0;
        }
        if (count == 0) continue;
        char shotsS[16], shotsW[16], stars[16];
        std::snprintf(shotsS, sizeof shotsS, "%.1f", strong.meanShots());
        std::snprintf(shotsW, sizeof shotsW, "%.1f", weak.meanShots());
        std::snprintf(stars, sizeof stars, "%.2f", strong.runs ? double(strong.stars) / strong.runs : 0.0);
        // The reach is a share of the levels the strong setting played, not of `count`. With 25
        // levels, 10 of them played by strong and 8 of those with three stars, it is 80%, not 32%.
        int withStrong = 0;
        for (const auto& kv : levels)
            if ((story == 0 || kv.first.first == story) && kv.second.strong.runs) ++withStrong;
        std::snprintf(line, sizeof line, "%-8s %6d %11s %11s %9s %12s %10s %14s %12s\n", story ? storyName(story) : "all",
                      count, percent(player.winRate(), player.runs).c_str(), percent(strong.winRate(), strong.runs).c_str(),
                      percent(weak.winRate(), weak.runs).c_str(),
                      strong.runs ? shotsS : "-", weak.runs ? shotsW : "-",
                      percent(withStrong ? 100.0 * reach / withStrong : 0.0, withStrong).c_str(),
                      strong.runs ? stars : "-");
        out << line;
    }
    out << "\nplayer win: the player model's first try. 3-star reach: share of levels where the strong\n"
           "setting got three stars on at least one seed.\n\n"
        << settingsExplained();

    out << playerCurve(levels);

    // One pass fills the four lists, and a level may stand in several. Each test asks for runs of
    // its setting, or for a win, so that a setting left out of the report does not list its levels
    // as failures.
    std::string lost, noThree, walls, quick;
    for (const auto& kv : levels) {
        std::string name = std::string(storyName(kv.first.first)) + " " + std::to_string(kv.first.second);
        const LevelTally& t = kv.second;
        if (t.strong.runs && t.strong.wins < t.strong.runs)
            lost += "  " + name + " (" + std::to_string(t.strong.wins) + "/" + std::to_string(t.strong.runs) + ")\n";
        if (t.strong.runs && t.strong.threeStar == 0) noThree += "  " + name + "\n";
        if (t.weak.runs && t.weak.wins == 0) walls += "  " + name + "\n";
        // The test above 0 keeps out levels without a win. A shortest win of 7 shots is listed,
        // one of 8 is not.
        if (t.strong.fewestWinShots > 0 && t.strong.fewestWinShots < 8)
            quick += "  " + name + " (" + std::to_string(t.strong.fewestWinShots) + " shots)\n";
    }
    out << "\nLevels the strong setting lost on some seed (wins/seeds):\n" << (lost.empty() ? "  none\n" : lost);
    out << "\nLevels without three stars on any strong seed:\n" << (noThree.empty() ? "  none\n" : noThree);
    out << "\nLevels the weak setting never won:\n" << (walls.empty() ? "  none\n" : walls);
    out << "\nLevels the strong setting won in fewer than 8 shots on some seed:\n" << (quick.empty() ? "  none\n" : quick);

    out << "\nPer level (player model wins, strong wins, strong 3-star seeds, weak wins, mean shots\n"
           "player/strong/weak, best strong score as a share of the three-star score):\n";
    for (const auto& kv : levels) {
        const LevelTally& t = kv.second;
        // A setting that was not played shows here as 0/0 with 0.0 shots, not as a dash as in the
        // story table.
        std::snprintf(line, sizeof line,
                      "  %-8s %2d  player %d/%d  strong %d/%d  3-star %d/%d  weak %d/%d  shots %5.1f / %5.1f / %5.1f"
                      "  best %3.0f%%\n",
                      storyName(kv.first.first), kv.first.second, t.player.wins, t.player.runs, t.strong.wins,
                      t.strong.runs, t.strong.threeStar, t.strong.runs, t.weak.wins, t.weak.runs, t.player.meanShots(),
                      t.strong.meanShots(), t.weak.meanShots(), 100.0 * t.strong.bestShare);
        out << line;
    }
    return out.str();
}

bool writeFileAtomic(const std::string& path, const std::string& text) {
    // The process id keeps two processes writing the same path from sharing a temporary file. It
    // lies in the target's directory because rename cannot move a file across file systems.
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    FILE* fp = std::fopen(tmp.c_str(), "wb");
    if (!fp) {
        std::fprintf(stderr, "bubble-ark-bot: cannot write %s\n", tmp.c_str());
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), fp) == text.size();
    // Buffered data may fail to reach the disk as late as the close, so its result counts too.
    // fclose stands first in the condition so that the file is closed even after a short write.
    ok = (std::fclose(fp) == 0) && ok;
    // The target is untouched until the rename, so a failure up to here leaves the earlier file as
    // it was, and the temporary one is removed.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "bubble-ark-bot: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
