// The campaign: one data directory carries props, coins and progress from level
// to level, days pass at the set pace and bring the title screen's reward, and
// the record a worker hands back reads back whole.
#include <gtest/gtest.h>
#include "Campaign.h"
#include "engine/Log.h"

TEST(BotCampaign, PropsCoinsAndDaysCarryOverFromLevelToLevel) {
    CampaignOptions o;
    o.assetsDir = BA_TEST_ASSETS;
    o.setting = SETTING_STRONG;
    o.attemptsPerDay = 2;
    o.attemptBudget = 4;
    engine::setLogSink([](const std::string&) {});
    CampaignResult r = runCampaign(o);
    engine::setLogSink(nullptr);
    EXPECT_EQ(r.attempts, 4);
    EXPECT_EQ(r.days, 2);
    EXPECT_FALSE(r.finished);
    EXPECT_NE(r.stuck.find("before Forest 5"), std::string::npos) << r.stuck;
    ASSERT_EQ(r.levels.size(), 4u);
    for (const CampaignLevel& l : r.levels) {
        EXPECT_TRUE(l.won) << "Forest " << l.level;
        EXPECT_EQ(l.attempts, 1) << "Forest " << l.level;
    }
    // A new player's stock is one of each prop and 9999 coins; the first day's
    // reward is a bomb, the second day's (before Forest 3) a chain.
    EXPECT_EQ(r.levels[0].stock[STOCK_BOMB], 2);
    EXPECT_EQ(r.levels[1].stock[STOCK_CHAIN], 1);
    EXPECT_EQ(r.levels[2].stock[STOCK_CHAIN], 2);
    // Coins rise with every win's new stars and are never handed out again.
    int coins = 9999;
    for (const CampaignLevel& l : r.levels) {
        EXPECT_EQ(l.stock[STOCK_COINS], coins + 50 * l.stars) << "Forest " << l.level;
        coins = l.stock[STOCK_COINS];
    }

    CampaignResult back = parseCampaignRecord(formatCampaignRecord(r) + "L,broken\n");
    EXPECT_EQ(back.attempts, r.attempts);
    EXPECT_EQ(back.days, r.days);
    EXPECT_EQ(back.stuck, r.stuck);
    ASSERT_EQ(back.levels.size(), r.levels.size());
    for (size_t i = 0; i < r.levels.size(); ++i) {
        EXPECT_EQ(back.levels[i].stars, r.levels[i].stars);
        EXPECT_EQ(back.levels[i].stock[STOCK_COINS], r.levels[i].stock[STOCK_COINS]);
    }
}
