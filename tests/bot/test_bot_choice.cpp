// The bot's choice of a shot: the strong setting bursts what it can and plays
// a bubble that matches nothing before the one that bursts; the weak one stays
// within the top few candidates.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include "ShotChoice.h"
#include "bot_board.h"

namespace {

// A wall of colour 1 with one pair of colour 3 at its foot, reachable from the launcher.
struct PairBoard : TestBoard {
    PairBoard() {
        for (int r = 11; r <= 13; ++r)
            for (int c = 0; c < rowWidth(r); ++c) put(r, c, {1, CELL_SHELL});
        put(10, 4, {3, CELL_SHELL});
        put(10, 5, {3, CELL_SHELL});
        finish();
    }
};

ShotContext launcher(int ready, int next) {
    ShotContext c;
    c.readyColour = ready;
    c.nextColour = next;
    return c;
}

TEST(BotChoice, StrongBurstsAndPlaysTheDeadBubbleFirst) {
    // Only colour 3 can burst (the pair); colour 0 matches nothing anywhere.
    PairBoard b;
    std::mt19937 rng(1);
    ChoiceOptions strong;
    ShotPlan last = chooseShot(b.view(), launcher(3, -1), strong, rng);
    ASSERT_TRUE(last.valid);
    EXPECT_FALSE(last.swap);
    EXPECT_GE(last.outcome.matched, 3);
    // With both bubbles to play, the one that matches nothing goes first,
    // swapped in when it is the next one, so that the burst comes last and the
    // combo it starts is still running.
    struct Case {
        int ready, next;
        bool swap;
    };
    for (const Case& c : {Case{0, 3, false}, Case{3, 0, true}}) {
        ShotPlan plan = chooseShot(b.view(), launcher(c.ready, c.next), strong, rng);
        ASSERT_TRUE(plan.valid);
        EXPECT_EQ(plan.swap, c.swap) << c.ready << "/" << c.next;
        EXPECT_EQ(plan.outcome.matched, 0) << c.ready << "/" << c.next;
        EXPECT_TRUE(plan.outcome.stays) << c.ready << "/" << c.next;
    }
}

TEST(BotChoice, WeakPicksAmongTheTopFew) {
    PairBoard b;
    ShotContext ctx = launcher(3, 0);
    std::vector<Candidate> ready = candidatesFor(b.view(), 3, PROP_NONE, ctx, ChoiceOptions());
    std::vector<Candidate> swapped = candidatesFor(b.view(), 0, PROP_NONE, ctx, ChoiceOptions());
    std::vector<double> values;
    for (const Candidate& c : ready) values.push_back(c.value);
    for (const Candidate& c : swapped) values.push_back(c.value);
    std::sort(values.rbegin(), values.rend());
    ASSERT_GE(values.size(), 4u);

    ChoiceOptions weak;
    weak.setting = SETTING_WEAK;
    std::set<float> picked;
    for (unsigned seed = 0; seed < 40; ++seed) {
        std::mt19937 rng(seed);
        ShotPlan plan = chooseShot(b.view(), ctx, weak, rng);
        ASSERT_TRUE(plan.valid);
        EXPECT_GE(plan.value, values[weak.topFew - 1] - 1e-6);
        picked.insert(plan.angle);
    }
    EXPECT_GT(picked.size(), 1u);  // not always the same aim
}

TEST(BotChoice, NoBubbleInTheLauncherNoPlan) {
    PairBoard b;
    std::mt19937 rng(1);
    EXPECT_FALSE(chooseShot(b.view(), launcher(-1, 3), ChoiceOptions(), rng).valid);
}

}  // namespace
