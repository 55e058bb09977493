// The campaign's files: the worker's record, campaign.csv and campaign.txt.
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include "BotReport.h"
#include "Campaign.h"
#include "StoryNames.h"

namespace {

// Turns one campaign result into a comma-separated record and back, and many results into a table
// and a readable summary. levelLine builds the rows of both record and table, so its column order
// must agree with the parser's indices and the table's header; change them together. The summary
// folds the results into accumulators keyed by story and level, then prints its per-story and
// per-level parts from those same maps. The names below are printed by position over stock values
// written by index, so they must follow the order of the STOCK_ enum.
const char* const kStockNames[STOCK_COUNT] = {"time_stands", "recovery", "clean_up", "through",
                                              "bomb",        "chain",    "cross",    "coins"};

// A trailing empty cell is not returned: "E,3,40,2,0," gives five cells, not six. The parser
// therefore accepts five cells on a closing line and treats the stuck text as optional.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream ls(line);
    std::string cell;
    while (std::getline(ls, cell, ',')) f.push_back(cell);
    return f;
}

// Writes nine fields and then the stock, without a tag or a line end, which the callers add. The
// story goes out by name, and parseCampaignRecord turns it back into a number.
std::string levelLine(int seed, const CampaignLevel& l) {
    std::ostringstream out;
    out << seed << ',' << storyName(l.story) << ',' << l.level << ',' << l.attempts << ',' << (l.firstTry ? 1 : 0)
        << ',' << (l.won ? 1 : 0) << ',' << l.shots << ',' << l.stars << ',' << l.replays;
    for (int s : l.stock) out << ',' << s;
    return out.str();
}

// Keeps running sums instead of the samples, so one pass over the results is enough. With nothing
// added the mean is 0, which lets the summary print even for an empty list of results.
struct Mean {
    double sum = 0, sq = 0;
    int n = 0;
    void add(double v) { sum += v, sq += v * v, ++n; }
    double mean() const { return n ? sum / n : 0.0; }
    // Sample deviation, divided by n - 1: for 2 and 4 the sums are 6 and 20, so (20 - 36 / 2) / 1
    // = 2 and the result is 1.41. The max stops rounding from pushing equal samples slightly below
    // zero, where sqrt would give NaN.
    double sd() const { return n > 1 ? std::sqrt(std::max(0.0, (sq - sum * sum / n) / (n - 1))) : 0.0; }
};

// The share of a level's seeds that must win it at the first try: 19 of 20.
const double kFirstTryShare = 0.95;

// The levels won at the first try on fewer than kFirstTryShare of the seeds that
// reached them, with their wins out of those seeds; a level some seed never
// reached counts those seeds as not won.
std::string firstTryShortfall(const std::map<std::pair<int, int>, Mean>& first, size_t seeds) {
    std::ostringstream out;
    std::string below;
    int fine = 0;
    for (const auto& kv : first) {
        // The samples are 1 or 0, so their sum is the count of wins.
        int wins = static_cast<int>(std::lround(kv.second.sum));
        // The small tolerance keeps a product rounded just above a whole number from failing a
        // level that meets the share. With 20 seeds 19 wins are enough; with 10 the bar is 9.5, so
        // all 10 must win.
        if (wins >= kFirstTryShare * static_cast<double>(seeds) - 1e-9) {
            ++fine;
            continue;
        }
        char line[64];
        std::snprintf(line, sizeof line, "  %-8s %2d  %d/%zu\n", storyName(kv.first.first), kv.first.second, wins, seeds);
        below += line;
    }
    char head[200];
    std::snprintf(head, sizeof head,
                  "\nFirst try: %d of %zu levels reached were won at the first try on at least %.0f%% of the %zu "
                  "seeds; below that (first-try wins/seeds):\n",
                  fine, first.size(), 100.0 * kFirstTryShare, seeds);
    out << head << (below.empty() ? "  none\n" : below);
    return out.str();
}

}  // namespace

// The closing line is written even when there are no levels, so the seed, the totals and the stuck
// text still get across.
std::string formatCampaignRecord(const CampaignResult& r) {
    std::ostringstream out;
    for (const CampaignLevel& l : r.levels) out << "L," << levelLine(r.seed, l) << '\n';
    // The stuck text is free text: commas become semicolons.
    std::string stuck = r.stuck;
    // A comma would cut the text short on reading, since only cell 5 is taken back, and a line
    // break would end the record's line early.
    for (char& c : stuck)
        if (c == ',' || c == '\n') c = ';';
    out << "E," << r.seed << ',' << r.attempts << ',' << r.days << ',' << (r.finished ? 1 : 0) << ',' << stuck << '\n';
    return out.str();
}

// Lines that are neither a long enough L line nor a long enough E line are passed over. Text
// without a usable line gives a default result: seed 0, no levels, not finished.
CampaignResult parseCampaignRecord(const std::string& text) {
    CampaignResult r;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f = fields(line);
        // stoi throws on text that is no number or does not fit an int. The level is stored only
        // after its last cell has been read, so a bad L line never leaves a half-filled level
        // behind, and reading goes on with the next line.
        try {
            // Eighteen cells: the tag, the nine fields of levelLine and the eight stock values.
            if (f.size() >= 10 + STOCK_COUNT && f[0] == "L") {
                CampaignLevel l;
                r.seed = std::stoi(f[1]);
                l.story = storyNumber(f[2]);
                l.level = std::stoi(f[3]);
                l.attempts = std::stoi(f[4]);
                l.firstTry = f[5] == "1";
                l.won = f[6] == "1";
                l.shots = std::stoi(f[7]);
                l.stars = std::stoi(f[8]);
                l.replays = std::stoi(f[9]);
                for (int i = 0; i < STOCK_COUNT; ++i) l.stock[i] = std::stoi(f[10 + i]);
                // A story number of 0 is dropped here, because the story loop of the summary
                // starts at 1.
                if (l.story) r.levels.push_back(l);
            } else if (f.size() >= 5 && f[0] == "E") {
                r.seed = std::stoi(f[1]);
                r.attempts = std::stoi(f[2]);
                r.days = std::stoi(f[3]);
                r.finished = f[4] == "1";
                r.stuck = f.size() > 5 ? f[5] : std::string();
            }
        } catch (...) {
            continue;
        }
    }
    return r;
}

std::string formatCampaignCsv(const std::vector<CampaignResult>& results) {
    std::ostringstream out;
    out << "seed,story,level,attempts,first_try,won,shots,stars,replays";
    for (const char* name : kStockNames) out << ',' << name;
    out << '\n';
    for (const CampaignResult& r : results)
        for (const CampaignLevel& l : r.levels) out << levelLine(r.seed, l) << '\n';
    return out.str();
}

std::string formatCampaignSummary(const std::vector<CampaignResult>& results, const CampaignOptions& o) {
    std::ostringstream out;
    char line[320];
    int finished = 0;
    Mean attempts, days;
    for (const CampaignResult& r : results) {
        finished += r.finished;
        attempts.add(r.attempts);
        days.add(r.days);
    }
    out << "Bubble Ark campaign: " << results.size() << " players (seeds), setting " << settingName(o.setting)
        << ", a day every " << o.attemptsPerDay << " attempts, a lost level tried up to " << o.retries
        << " times, up to " << o.replaysPerLevel << " replays of a level for stars, " << o.attemptBudget
        << " attempts at most\n\n";
    std::snprintf(line, sizeof line,
                  "Reached and won Volcano 25: %d of %zu. Attempts in all: mean %.0f (sd %.0f), days %.1f.\n",
                  finished, results.size(), attempts.mean(), attempts.sd(), days.mean());
    out << line;
    std::string stuck;
    for (const CampaignResult& r : results)
        if (!r.stuck.empty()) stuck += "  seed " + std::to_string(r.seed) + ": " + r.stuck + "\n";
    out << "Stuck:\n" << (stuck.empty() ? "  none\n" : stuck);

    // Per level over the seeds that reached it.
    std::map<std::pair<int, int>, Mean> att, first, shots, stars;
    // One map per stock item, filled with the same keys as att. The lookups with [] further down
    // use keys already found there, so they add no empty entries.
    std::map<std::pair<int, int>, Mean> stock[STOCK_COUNT];
    for (const CampaignResult& r : results)
        for (const CampaignLevel& l : r.levels) {
            std::pair<int, int> k{l.story, l.level};
            att[k].add(l.attempts);
            first[k].add(l.firstTry ? 1.0 : 0.0);
            // Shots are a total over the attempts, so 90 shots in 3 attempts count as 30 a try.
            // Each seed then weighs the same, however often it tried.
            shots[k].add(l.attempts ? double(l.shots) / l.attempts : 0.0);
            stars[k].add(l.stars);
            for (int i = 0; i < STOCK_COUNT; ++i) stock[i][k].add(l.stock[i]);
        }
    // The strong setting with a real player's stock should win nearly every level
    // at the first try; for the other settings the per-level lines say enough.
    if (o.setting == SETTING_STRONG) out << firstTryShortfall(first, results.size());
    out << "\nPer story (levels reached by every seed count alike):\n";
    std::snprintf(line, sizeof line, "%-8s %9s %10s %11s %7s   %s\n", "story", "attempts", "first try",
                  "shots/try", "stars", "stock after level 25: time recov clean thru bomb chain cross coins");
    out << line;
    for (int story = 1; story <= STORY_COUNT; ++story) {
        Mean a, f, s, st;
        for (int level = 1; level <= 25; ++level) {
            auto it = att.find({story, level});
            if (it == att.end()) continue;
            // Averages the level means, so each level weighs the same whatever number of seeds
            // reached it: a mean of 2 over 20 seeds and a mean of 6 over 2 seeds give 4, not 2.4.
            a.add(it->second.mean());
            f.add(first[{story, level}].mean());
            s.add(shots[{story, level}].mean());
            st.add(stars[{story, level}].mean());
        }
        if (!a.n) continue;
        std::string stockText;
        // The stock column needs a seed that got as far as level 25; without one the loop does not
        // run and the row shows a dash.
        auto last = stock[0].find({story, 25});
        for (int i = 0; i < STOCK_COUNT && last != stock[0].end(); ++i) {
            char b[24];
            std::snprintf(b, sizeof b, " %.1f", stock[i][{story, 25}].mean());
            stockText += b;
        }
        std::snprintf(line, sizeof line, "%-8s %9.2f %9.1f%% %11.1f %7.2f   %s\n", storyName(story), a.mean(),
                      100.0 * f.mean(), s.mean(), st.mean(), stockText.empty() ? "-" : stockText.c_str());
        out << line;
    }
    out << "\nPer level: seeds that reached it, attempts to the first win (mean, max), first-try wins\n"
           "and their rate with its standard error over those seeds, shots a try, best stars, props held after it:\n";
    for (const auto& kv : att) {
        const std::pair<int, int>& k = kv.first;
        const Mean& f = first[k];
        // Standard error of a share: 16 wins out of 20 give p = 0.8 and sqrt(0.16 / 20) = 0.089,
        // printed as 8.9. The divisor is the number of seeds that reached the level, unlike
        // firstTryShortfall, which measures against all seeds.
        double p = f.mean(), se = f.n ? std::sqrt(p * (1 - p) / f.n) : 0.0;
        int props = 0;
        // Stops before the coins, which relies on the enum placing them after the props. Each mean
        // is rounded before it is added.
        for (int i = 0; i < STOCK_COINS; ++i) props += static_cast<int>(std::lround(stock[i][k].mean()));
        double maxAttempts = 0;
        // The accumulator keeps no maximum, so the results are searched again for this level.
        for (const CampaignResult& r : results)
            for (const CampaignLevel& l : r.levels)
                if (l.story == k.first && l.level == k.second) maxAttempts = std::max(maxAttempts, double(l.attempts));
        std::snprintf(line, sizeof line,
                      "  %-8s %2d  seeds %3d  attempts %5.2f (max %2.0f)  first try %3.0f/%-3d %5.1f%% +- %4.1f"
                      "  shots %5.1f  stars %4.2f  props %3d  coins %6.0f\n",
                      storyName(k.first), k.second, kv.second.n, kv.second.mean(), maxAttempts, f.sum, f.n, 100.0 * p,
                      100.0 * se, shots[k].mean(), stars[k].mean(), props, stock[STOCK_COINS][k].mean());
        out << line;
    }
    return out.str();
}
