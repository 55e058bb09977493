// Candidate aims, the score of a landing and the pick of the next shot.
#include "ShotChoice.h"
#include <algorithm>
#include <cmath>
#include <map>
#include "BoardRules.h"
#include "FlowRules.h"
#include "PropRules.h"
#include "ShotRules.h"

namespace {

const float kPi = 3.14159265f;
// A touch must stay on the screen and at y 230 or above: the flattest aim
// reaches the screen's edge 50 px above the launch point.
const float kMinAimDegrees = 11.f;
const float kMaxAimDegrees = 169.f;
// What loading one owned prop costs, in points of the landing score, when the
// level is in danger (only then are owned props looked at): worth it when it
// clears clearly more than a plain shot.
const double kOwnedPropCost = 2000.0;
// The landing score is in points of the level's score. Every shot left at the
// win is worth 600; a bubble cleared is one step nearer the win.
const double kShotPoints = 600.0;
const double kBubblesPerShot = 3.5;  // what a shot clears on a typical board
const double kMatchChance = 0.6;     // that a shot makes a group
const double kShotMargin = 2.0;       // shots to keep in hand for each one the bubbles left need
const double kShortShotPoints = 2000.0;
const double kPairPoints = 120.0;     // a bubble that lands beside its colour
const double kWinPoints = 3000.0;     // a sure win now rather than maybe more later
const float kDangerY = 440.f;         // below this the board is getting close to the red line
const double kDangerPointsPerPixel = 25.0;

int endKey(const Flight& f) {
    if (f.end != FLIGHT_LANDED) return -1 - static_cast<int>(f.end);
    return f.cell.nRow * BOARD_COLS + f.cell.nCol;
}

void copyGrid(const BubbleGrid& from, BubbleGrid& to) {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) to[r][c].vecFlag = from[r][c].vecFlag;
}

// Real bubbles left (the ceiling anchors do not count).
int bubblesLeft(const BubbleGrid& grid) {
    int n = 0;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            const std::vector<int>& f = grid[r][c].vecFlag;
            if (!f.empty() && f.back() != CELL_ANCHOR) ++n;
        }
    return n;
}

int sameColourNeighbours(const BubbleGrid& grid, const CellRef& cell, int colour) {
    tagBubble around[6];
    fillAroundBubble(grid, cell.nRow, cell.nCol, around);
    int n = 0;
    for (const tagBubble& a : around)
        if (!a.vecFlag.empty() && a.vecFlag.front() == colour) ++n;
    return n;
}

struct Scored {
    Candidate cand;
    bool swap = false;
    int loadProp = PROP_NONE;
    int secondColour = -1, secondProp = PROP_NONE;
    double total = 0.0;
};

// What the board a landing leaves is worth, with the combo it leaves.
double restAfter(const Outcome& o, const BubbleGrid& after, const ShotContext& ctx, const ChoiceOptions& options) {
    bool scores = o.matched + o.dropped > 0 && !o.popped && !o.swallowed;
    return estimateRest(after, scores ? ctx.comboCount + 1 : 0, ctx.shotsLeft - 1, options.restPerBubble);
}

}  // namespace

bool inEmergency(const ShotContext& ctx) {
    return (ctx.lowestY > 0.f && ctx.lowestY < kEmergencyY) || ctx.shotsLeft <= 5 ||
           (ctx.bombClockRunning && ctx.bombSecondsLeft < 20);
}

std::vector<Candidate> candidatesFor(const BoardView& view, int colour, int prop, const ShotContext& ctx,
                                     const ChoiceOptions& options) {
    const float stepDegrees = options.angleStepDegrees;
    std::vector<Candidate> out;
    if (!view.grid || colour < 0) return out;
    const float step = std::max(0.05f, stepDegrees);
    if (prop == PROP_THROUGH) {
        // The through shot may only leave between 30 and 150 degrees and clears
        // what its path touches; every few degrees is its own candidate.
        for (float a = 31.f; a <= 149.f; a += 2.f) {
            Candidate c;
            c.angle = a * kPi / 180.f;
            c.width = 2.f;
            c.flight.end = FLIGHT_LANDED;
            BubbleGrid after;
            copyGrid(*view.grid, after);
            c.outcome = applyThrough(after, view.minRow, view.maxRow, predictThroughPath(view, c.angle, ctx.highLineY),
                                     view.scrollOffset);
            c.rest = restAfter(c.outcome, after, ctx, options);
            c.value = scoreLanding(c.flight, c.outcome, after, view, ctx, colour, prop) + c.rest;
            out.push_back(c);
        }
        return out;
    }
    // Runs of neighbouring aims that end the same way; the widest run per end.
    struct Run {
        int key;
        float from, to;
        Flight flight;
    };
    std::vector<Run> best;
    Run current{0, 0, 0, Flight()};
    bool open = false;
    auto close = [&]() {
        if (!open) return;
        for (Run& r : best)
            if (r.key == current.key) {
                if (current.to - current.from > r.to - r.from) r = current;
                return;
            }
        best.push_back(current);
    };
    for (float a = kMinAimDegrees; a <= kMaxAimDegrees + 1e-3f; a += step) {
        Flight f = predictFlight(view, a * kPi / 180.f);
        int key = endKey(f);
        if (open && key == current.key) {
            current.to = a;
            continue;
        }
        close();
        current = Run{key, a, a, f};
        open = true;
    }
    close();
    for (const Run& r : best) {
        Candidate c;
        c.angle = 0.5f * (r.from + r.to) * kPi / 180.f;
        c.width = r.to - r.from + step;
        c.flight = r.flight;
        BubbleGrid after;
        copyGrid(*view.grid, after);
        if (c.flight.end == FLIGHT_LANDED)
            c.outcome = applyLanding(after, view.minRow, view.maxRow, c.flight.cell, colour, prop, view.scrollOffset);
        c.rest = restAfter(c.outcome, after, ctx, options);
        c.value = scoreLanding(c.flight, c.outcome, after, view, ctx, colour, prop) + c.rest;
        // A narrow run is easy to miss when the forecast is a little off.
        c.value += std::min(c.width, 2.f) * 40.0 - (c.width < 1.f ? 150.0 : 0.0);
        out.push_back(c);
    }
    return out;
}

double scoreLanding(const Flight& flight, const Outcome& o, const BubbleGrid& after, const BoardView& view,
                    const ShotContext& ctx, int colour, int prop) {
    if (flight.end == FLIGHT_BLOCKED) return -kShotPoints * 2.0;
    if (flight.end == FLIGHT_LOST) return -kShotPoints * 3.0;
    int removed = o.matched + o.dropped;
    bool scores = removed > 0 && !o.popped && !o.swallowed;
    int comboAfter = scores ? ctx.comboCount + 1 : 0;
    // The points these bubbles bring: 100 x the combo (up to 6), 600 from a prop shot.
    double perBubble = isShotProp(prop) ? 600.0 : 100.0 * std::max(1, std::min(comboAfter, 6));
    double v = removed * perBubble;
    if (bubblesLeft(after) == 0) return v;
    if (o.popped || o.swallowed) v -= kShotPoints;
    if (o.stays && o.matched == 0) v += kPairPoints * sameColourNeighbours(after, flight.cell, colour) - kPairPoints;
    int minRow = 1000, maxRow = -1;
    calcMinAndMaxRow(after, minRow, maxRow);
    BoardPoint low = lowestBubblePoint(after, maxRow, view.scrollOffset + view.scrollPerFrame * flight.frames);
    if (low.y > 0.f && low.y < kDangerY) v -= (kDangerY - low.y) * kDangerPointsPerPixel;
    if (o.armsBomb && !ctx.bombClockRunning) v -= kPairPoints;
    if (ctx.bombClockRunning) v += kShotPoints * o.bombsCleared * (ctx.bombSecondsLeft < 25 ? 4.0 : 1.0);
    return v;
}

double comboHeadStart(int combo, int bubblesLeft) {
    // The matches to come score 100 x their combo; a combo running now lifts
    // each of them by its size until a miss (likely within a few shots) or the
    // cap of 6 evens the two out. What that is worth, summed over the matches
    // the bubbles left still allow.
    double worth = 0.0, chance = 1.0;
    int matches = static_cast<int>(bubblesLeft / kBubblesPerShot) + 1;
    for (int t = 1; t <= matches && t < 6; ++t) {
        chance *= kMatchChance;
        worth += chance * kBubblesPerShot * 100.0 * (std::min(combo + t, 6) - std::min(t, 6));
    }
    return worth;
}

double estimateRest(const BubbleGrid& after, int comboAfter, int shotsLeft, double restPerBubble) {
    int left = bubblesLeft(after);
    // Won: every launcher bubble left is worth 600 in the victory show.
    if (left == 0) return kShotPoints * std::max(0, shotsLeft) + kWinPoints;
    // Not yet: the bubbles left score about as a level's bubbles do, more
    // while the combo now running lasts, and take shots to clear.
    double shotsNeeded = 1.0 + left / kBubblesPerShot;
    double rest = left * restPerBubble + comboHeadStart(comboAfter, left) +
                  kShotPoints * std::max(0.0, shotsLeft - shotsNeeded);
    // Too few launcher bubbles for what is left (with a margin for misses): a
    // level lost for want of shots scores nothing, so clearing comes first.
    double shortfall = shotsNeeded * kShotMargin - shotsLeft;
    if (shortfall > 0.0) rest -= shortfall * kShortShotPoints;
    return rest;
}

namespace {

double bestValue(const std::vector<Candidate>& cands) {
    double best = -1e9;
    for (const Candidate& c : cands) best = std::max(best, c.value);
    return cands.empty() ? 0.0 : best;
}

// The value of a first shot when the best follow-up with the other launcher
// bubble is played from the board it leaves.
double withFollowUp(const BoardView& view, const Scored& s, const ShotContext& ctx, const ChoiceOptions& options,
                   int firstColour) {
    if (s.secondColour < 0 || s.cand.flight.end != FLIGHT_LANDED) return s.cand.value;
    BubbleGrid after;
    copyGrid(*view.grid, after);
    int firstProp = s.loadProp != PROP_NONE ? s.loadProp : (s.swap ? ctx.nextProp : ctx.readyProp);
    if (firstProp == PROP_THROUGH)
        applyThrough(after, view.minRow, view.maxRow, predictThroughPath(view, s.cand.angle, ctx.highLineY),
                     view.scrollOffset);
    else
        applyLanding(after, view.minRow, view.maxRow, s.cand.flight.cell, firstColour, firstProp, view.scrollOffset);
    BoardView next = view;
    next.grid = &after;
    calcMinAndMaxRow(after, next.minRow, next.maxRow);
    next.scrollOffset = view.scrollOffset + view.scrollPerFrame * (s.cand.flight.frames + 20);
    if (next.maxRow < 0 || bubblesLeft(after) == 0) return s.cand.value;
    ShotContext c2 = ctx;
    const Outcome& o = s.cand.outcome;
    c2.comboCount = (o.matched + o.dropped > 0 && !o.popped && !o.swallowed) ? ctx.comboCount + 1 : 0;
    c2.shotsLeft = ctx.shotsLeft - 1;
    ChoiceOptions coarser = options;
    coarser.angleStepDegrees *= 2.f;
    std::vector<Candidate> seconds = candidatesFor(next, s.secondColour, s.secondProp, c2, coarser);
    if (seconds.empty()) return s.cand.value;
    // The board after the first shot is worth the best second shot from it.
    return s.cand.value - s.cand.rest + bestValue(seconds);
}

// A person takes the shot worth most with its miss counted in: a narrow gap
// that scores high but is hit one time in three loses to a wide sure one. A
// miss is taken to be worth what an average shot of the fan is.
size_t pickAsPlayer(const std::vector<Scored>& all, const AimSkill& skill) {
    double mean = 0.0;
    for (const Scored& s : all) mean += s.total;
    mean /= static_cast<double>(all.size());
    size_t pick = 0;
    double best = -1e18;
    for (size_t i = 0; i < all.size(); ++i) {
        const Candidate& c = all[i].cand;
        double p = hitChance(c.width, aimSpreadDegrees(c.flight, c.angle, skill), skill);
        double expected = p * all[i].total + (1.0 - p) * mean;
        if (expected > best) best = expected, pick = i;
    }
    return pick;
}

}  // namespace

ShotPlan chooseShot(const BoardView& view, const ShotContext& ctx, const ChoiceOptions& options, std::mt19937& rng) {
    ShotPlan plan;
    if (!view.grid || ctx.readyColour < 0) return plan;
    std::vector<Scored> all;
    auto addAll = [&](int colour, int prop, bool swap, int loadProp, int secondColour, int secondProp, double cost) {
        for (const Candidate& c : candidatesFor(view, colour, prop, ctx, options)) {
            Scored s;
            s.cand = c;
            s.cand.value -= cost;
            s.swap = swap;
            s.loadProp = loadProp;
            s.secondColour = secondColour;
            s.secondProp = secondProp;
            s.total = s.cand.value;
            all.push_back(s);
        }
    };
    addAll(ctx.readyColour, ctx.readyProp, false, PROP_NONE, ctx.nextColour, ctx.nextProp, 0.0);
    if (ctx.nextColour >= 0 && (ctx.nextColour != ctx.readyColour || ctx.nextProp != ctx.readyProp))
        addAll(ctx.nextColour, ctx.nextProp, true, PROP_NONE, ctx.readyColour, ctx.readyProp, 0.0);
    if (ctx.readyProp == PROP_NONE && inEmergency(ctx)) {
        const std::pair<int, int> owned[] = {{PROP_BOMB, ctx.ownedBomb},
                                             {PROP_CROSS, ctx.ownedCross},
                                             {PROP_CHAIN, ctx.ownedChain},
                                             {PROP_THROUGH, ctx.ownedThrough}};
        for (const auto& p : owned)
            if (p.second > 0) addAll(ctx.readyColour, p.first, false, p.first, ctx.nextColour, ctx.nextProp, kOwnedPropCost);
    }
    if (all.empty()) return plan;
    std::sort(all.begin(), all.end(), [](const Scored& a, const Scored& b) { return a.total > b.total; });
    size_t pick = 0;
    if (options.setting == SETTING_PLAYER) {
        pick = pickAsPlayer(all, options.aim);
    } else if (options.setting == SETTING_WEAK) {
        size_t few = std::min(all.size(), static_cast<size_t>(std::max(1, options.topFew)));
        pick = std::uniform_int_distribution<size_t>(0, few - 1)(rng);
    } else {
        // The best few of each way to play the launcher (as it is, swapped, with
        // a prop loaded) are looked at one shot deeper: a first shot that looks
        // poor alone (a bubble that matches nothing, played before the one that
        // bursts) can be the better start.
        std::map<int, int> looked;
        double bestTotal = -1e18;
        for (size_t i = 0; i < all.size(); ++i) {
            Scored& s = all[i];
            int& n = looked[(s.swap ? 100 : 0) + s.loadProp];
            if (n >= std::max(1, options.deeper)) continue;
            ++n;
            int firstColour = s.swap ? ctx.nextColour : ctx.readyColour;
            s.total = withFollowUp(view, s, ctx, options, firstColour);
            if (s.total > bestTotal) {
                bestTotal = s.total;
                pick = i;
            }
        }
    }
    const Scored& s = all[pick];
    plan.valid = true;
    plan.swap = s.swap;
    plan.loadProp = s.loadProp;
    plan.angle = s.cand.angle;
    plan.cell = s.cand.flight.cell;
    plan.value = s.total;
    plan.outcome = s.cand.outcome;
    return plan;
}
