// difficulty.png: the six stories side by side, 25 levels each; per level the
// player model's first-try win rate with its spread over the seeds (a band of
// one standard error), the weak setting's win rate, the strong setting's mean
// stars and the mean shots the strong setting used, so a level that is a wall
// or a story that does not rise shows at a glance.
#include <cmath>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <cstdio>
#include <map>
#include <vector>
#include "BotReport.h"
#include "StoryNames.h"

namespace {

// Folds run results into per-level counts and draws them with Cairo as one picture. Each series
// passes through the same two mappings, xOf for the level and yOf for a fraction of the plot's
// height, so shots and stars are scaled to fractions first. Painting order decides what stays
// visible: background, story bands and grid come first, then the series, with the player model's
// line last and on top. The picture is written under a temporary name and renamed into place only
// when complete.
const int kWidth = 1500, kHeight = 620;
const double kLeft = 70, kRight = 70, kTop = 60, kBottom = 90;
const int kLevelsPerStory = 25;

// Holds counts and sums, despite its name; the division happens when a value is drawn. A run count
// of zero means "no value here", which the plot must tell apart from a rate of 0.
struct LevelMeans {
    int weakRuns = 0, weakWins = 0;
    int playerRuns = 0, playerWins = 0;
    double playerRate() const { return playerRuns ? double(playerWins) / playerRuns : 0.0; }
    // Standard error of a win share: 15 wins in 20 runs give sqrt(0.75 * 0.25 / 20) = 0.097. At a
    // rate of 0 or 1 it is zero, so the band shrinks to the line there.
    double playerError() const {
        double p = playerRate();
        return playerRuns ? std::sqrt(p * (1.0 - p) / playerRuns) : 0.0;
    }
    int strongRuns = 0, strongStars = 0, strongShots = 0;
};

double plotW() { return kWidth - kLeft - kRight; }
double plotH() { return kHeight - kTop - kBottom; }
// Centres each level in its own slot. With six stories the 1360 pixels of plot width make 150
// slots of about 9.07, so story 2 level 1 has index 25 and lies at 70 + 25.5 * 9.07, about 301.
double xOf(int story, int level) {
    int index = (story - 1) * kLevelsPerStory + (level - 1);
    return kLeft + (index + 0.5) * plotW() / (STORY_COUNT * kLevelsPerStory);
}
// Cairo's y grows downwards, so the fraction is turned over: 1 lies at 60, 0.5 at 295 and 0 at
// 530.
double yOf(double fraction) { return kTop + (1.0 - fraction) * plotH(); }

// Here y is the baseline and the colour is whatever source was set last. The size must be set
// before measuring, and centring also takes off the bearing, because the ink may start beside the
// origin.
void text(cairo_t* cr, double x, double y, const char* s, double size, bool centre) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    cairo_move_to(cr, centre ? x - e.width / 2 - e.x_bearing : x, y);
    cairo_show_text(cr, s);
}

// One series: a line through the levels that have a value, broken at story edges.
template <class F>
void series(cairo_t* cr, const std::map<std::pair<int, int>, LevelMeans>& levels, F value, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, 2.2);
    for (int story = 1; story <= STORY_COUNT; ++story) {
        // Tells whether the previous level had a value. A level without one lifts the pen, so the
        // line shows a gap instead of bridging it.
        bool open = false;
        for (int level = 1; level <= kLevelsPerStory; ++level) {
            auto it = levels.find({story, level});
            double v;
            // The callback returns false when there is no value and then leaves v unset, so v may
            // be read only after this test.
            if (it == levels.end() || !value(it->second, v)) {
                open = false;
                continue;
            }
            double x = xOf(story, level), y = yOf(v);
            if (open) cairo_line_to(cr, x, y);
            else cairo_move_to(cr, x, y);
            open = true;
        }
        // Stroking empties the path, so no segment joins one story's level 25 to the next story's
        // level 1.
        cairo_stroke(cr);
        // The dots also show a level whose neighbours have no value, for which the line alone
        // would draw nothing. Each fill empties the path again, so the arcs are not joined to each
        // other.
        for (int level = 1; level <= kLevelsPerStory; ++level) {
            auto it = levels.find({story, level});
            double v;
            if (it == levels.end() || !value(it->second, v)) continue;
            cairo_arc(cr, xOf(story, level), yOf(v), 2.8, 0, 6.2832);
            cairo_fill(cr);
        }
    }
}

// The player model's spread: a band of one standard error around its rate.
void band(cairo_t* cr, const std::map<std::pair<int, int>, LevelMeans>& levels) {
    cairo_set_source_rgba(cr, 0.1, 0.6, 0.3, 0.22);
    for (int story = 1; story <= STORY_COUNT; ++story) {
        std::vector<std::pair<double, double>> upper, lower;
        for (int level = 1; level <= kLevelsPerStory; ++level) {
            auto it = levels.find({story, level});
            // Skipped levels leave no break in the outline, so the band runs straight across them,
            // unlike the line.
            if (it == levels.end() || !it->second.playerRuns) continue;
            double p = it->second.playerRate(), e = it->second.playerError();
            upper.push_back({xOf(story, level), yOf(std::min(1.0, p + e))});
            lower.push_back({xOf(story, level), yOf(std::max(0.0, p - e))});
        }
        // A single point encloses no area.
        if (upper.size() < 2) continue;
        cairo_move_to(cr, upper[0].first, upper[0].second);
        for (size_t i = 1; i < upper.size(); ++i) cairo_line_to(cr, upper[i].first, upper[i].second);
        // Returns along the lower edge from right to left, so that the outline does not cross
        // itself. The test comes before the decrement, which lets an unsigned index run down to 0
        // and stop: three points give 2, 1, 0.
        for (size_t i = lower.size(); i-- > 0;) cairo_line_to(cr, lower[i].first, lower[i].second);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// The swatch is 26 wide and the label starts 8 after it. The source is set back to dark grey in
// between, as text draws in the current colour.
void legend(cairo_t* cr, double x, const char* label, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, kHeight - 30, 26, 4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    text(cr, x + 34, kHeight - 24, label, 14, false);
}

}  // namespace

bool drawDifficultyPlot(const std::vector<RunResult>& runs, const std::string& path) {
    std::map<std::pair<int, int>, LevelMeans> levels;
    for (const RunResult& r : runs) {
        // The first run of a level creates its entry with all counts at zero; levels without runs
        // get none and are left blank.
        LevelMeans& m = levels[{r.story, r.level}];
        if (r.setting == SETTING_WEAK) {
            ++m.weakRuns;
            m.weakWins += r.won;
        } else if (r.setting == SETTING_PLAYER) {
            ++m.playerRuns;
            m.playerWins += r.won;
        } else {
            // Every setting other than the two above is counted here, so a newly added one would
            // mix into the strong averages.
            ++m.strongRuns;
            m.strongStars += r.stars;
            m.strongShots += r.shots;
        }
    }
    // On failure Cairo hands back a surface in an error state instead of null. Drawing on it does
    // nothing, and the write at the end reports the error.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Story bands and names.
    for (int story = 1; story <= STORY_COUNT; ++story) {
        // A sixth of the width is exactly 25 slots of xOf, so the shaded bands line up with the
        // points.
        double x0 = kLeft + (story - 1) * plotW() / STORY_COUNT;
        cairo_set_source_rgb(cr, story % 2 ? 0.95 : 0.90, story % 2 ? 0.96 : 0.92, story % 2 ? 0.98 : 0.95);
        cairo_rectangle(cr, x0, kTop, plotW() / STORY_COUNT, plotH());
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, x0 + plotW() / STORY_COUNT / 2, kTop + plotH() + 40, storyName(story), 15, true);
        for (int level : {5, 10, 15, 20, 25}) {
            char n[8];
            std::snprintf(n, sizeof n, "%d", level);
            text(cr, xOf(story, level), kTop + plotH() + 16, n, 10, true);
        }
    }
    // Grid and axes: left 0-100 % (win rate) and 0-3 stars, right 0-60 shots.
    cairo_set_line_width(cr, 1);
    for (int i = 0; i <= 4; ++i) {
        double y = yOf(i / 4.0);
        cairo_set_source_rgb(cr, 0.78, 0.78, 0.8);
        cairo_move_to(cr, kLeft, y);
        cairo_line_to(cr, kLeft + plotW(), y);
        cairo_stroke(cr);
        char l[32], r[32];
        std::snprintf(l, sizeof l, "%d%%", i * 25);
        // Four steps of 15 make the 60 by which the shots series is divided; both must change
        // together.
        std::snprintf(r, sizeof r, "%d", i * 15);
        cairo_set_source_rgb(cr, 0.25, 0.35, 0.7);
        text(cr, 12, y + 4, l, 12, false);
        cairo_set_source_rgb(cr, 0.55, 0.3, 0.3);
        text(cr, kLeft + plotW() + 10, y + 4, r, 12, false);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, kWidth / 2.0, 32, "Difficulty across the six stories (bubble-ark-bot)", 20, true);

    // A mean of 30 shots becomes 0.5 and lies on the line marked 50% at the left and 30 at the
    // right.
    series(cr, levels, [](const LevelMeans& m, double& v) {
        if (!m.strongRuns) return false;
        v = double(m.strongShots) / m.strongRuns / 60.0;
        return true;
    }, 0.75, 0.35, 0.35);
    // Three stars fill the height, so a mean of 2.4 lies at 0.8.
    series(cr, levels, [](const LevelMeans& m, double& v) {
        if (!m.strongRuns) return false;
        v = double(m.strongStars) / m.strongRuns / 3.0;
        return true;
    }, 0.9, 0.65, 0.05);
    series(cr, levels, [](const LevelMeans& m, double& v) {
        if (!m.weakRuns) return false;
        v = double(m.weakWins) / m.weakRuns;
        return true;
    }, 0.55, 0.65, 0.95);
    // Drawn just before the player's line, so the translucent fill tints the other series but not
    // that line and its dots.
    band(cr, levels);
    series(cr, levels, [](const LevelMeans& m, double& v) {
        if (!m.playerRuns) return false;
        v = m.playerRate();
        return true;
    }, 0.05, 0.5, 0.2);

    // These colours repeat the ones passed to series above and must be kept equal to them by hand.
    legend(cr, kLeft, "player model: first-try win rate, band +-1 s.e. over seeds (left, %)", 0.05, 0.5, 0.2);
    legend(cr, kLeft + 560, "weak: win rate (%)", 0.55, 0.65, 0.95);
    legend(cr, kLeft + 780, "strong: mean stars (full height = 3)", 0.9, 0.65, 0.05);
    legend(cr, kLeft + 1090, "strong: mean shots (right, 0-60)", 0.75, 0.35, 0.35);

    cairo_destroy(cr);
    // The temporary file lies in the target's directory, so the rename stays within one file
    // system and a reader finds either the old picture or the whole new one.
    std::string tmp = path + ".tmp.png";
    bool ok = cairo_surface_write_to_png(surface, tmp.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // The toy text API keeps font patterns cached for the whole process; let
    // them go so that a leak checker sees only what is really lost.
    cairo_debug_reset_static_data();
    // Order matters: Cairo's cached fonts hold fontconfig patterns, so they are released first,
    // and Cairo's reset in turn requires that the context and the surface are already destroyed.
    FcFini();
    // A failed write skips the rename, so an earlier picture at the target stays as it was; in
    // both failures the temporary file is removed.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "bubble-ark-bot: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
