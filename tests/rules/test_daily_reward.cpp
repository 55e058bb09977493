// The daily reward's day rule, reward table and stamp count.
#include <gtest/gtest.h>
#include "DailyReward.h"

// The stored date and today are each turned into one number, and only a larger number for today
// opens a new reward, so an equal or earlier date gives nothing. A stored list that isn't exactly
// three whole numbers counts as no date at all.
TEST(DailyRewardRules, NewDayByDayNumber) {
    struct Case {
        std::vector<std::string> stored;
        tagRewardDate today;
        bool isNew;
        const char* what;
    };
    // The nine-digit year times 365 is about 365 billion, far past a 32-bit int, so the comparison
    // needs a wider type.
    const Case cases[] = {
        {{}, {2024, 3, 5}, true, "first run: nothing stored"},
        {{"2024", "3", "5"}, {2024, 3, 5}, false, "same day"},
        {{"2024", "3", "5"}, {2024, 3, 6}, true, "next day"},
        {{"2024", "3", "6"}, {2024, 3, 5}, false, "clock set back"},
        {{"2024", "1", "31"}, {2024, 2, 1}, false, "31 January to 1 February: equal numbers"},
        {{"2024", "1", "31"}, {2024, 2, 2}, true, "2 February after 31 January"},
        {{"2023", "12", "31"}, {2024, 1, 1}, true, "new year"},
        {{"2024", "3"}, {2024, 3, 5}, true, "two parts count as empty"},
        {{"2024", "3", "5", "1"}, {2024, 3, 5}, true, "four parts count as empty"},
        {{"2024", "x", "5"}, {2024, 3, 5}, true, "a part that is no number"},
        {{"2024", "3", "5z"}, {2024, 3, 5}, true, "a part with trailing text"},
        {{"999999999", "12", "31"}, {2024, 3, 5}, false, "a nine-digit year is compared, not overflowed"},
    };
    for (const Case& c : cases) EXPECT_EQ(isNewRewardDay(c.stored, c.today), c.isNew) << c.what;
    // Both dates give 61 after the year's part: 30 * 1 + 31 and 30 * 2 + 1. That tie is why 1
    // February brings no reward after 31 January.
    EXPECT_EQ(rewardDayNumber({2024, 1, 31}), 365 * 2024 + 61);
    EXPECT_EQ(rewardDayNumber({2024, 2, 1}), 365 * 2024 + 61);
}

TEST(DailyRewardRules, RewardOfEachDayAndStamps) {
    struct Case {
        int count;
        DAILY_REWARD_KIND kind;
        int amount;
        int stamps;
    };
    // Past day 7 the reward stops but the stamps stay at 7; a negative count gives neither.
    const Case cases[] = {
        {0, DAILY_REWARD_NONE, 0, 0},     {1, DAILY_REWARD_BOMB, 1, 1},     {2, DAILY_REWARD_CHAIN, 1, 2},
        {3, DAILY_REWARD_CROSS, 1, 3},    {4, DAILY_REWARD_THROUGH, 1, 4},  {5, DAILY_REWARD_COIN, 300, 5},
        {6, DAILY_REWARD_COIN, 500, 6},   {7, DAILY_REWARD_COIN, 800, 7},   {8, DAILY_REWARD_NONE, 0, 7},
        {40, DAILY_REWARD_NONE, 0, 7},    {-1, DAILY_REWARD_NONE, 0, 0},
    };
    for (const Case& c : cases) {
        tagDailyReward reward = dailyRewardFor(c.count);
        EXPECT_EQ(reward.eKind, c.kind) << c.count;
        EXPECT_EQ(reward.iAmount, c.amount) << c.count;
        EXPECT_EQ(dailyStampCount(c.count), c.stamps) << c.count;
    }
}
