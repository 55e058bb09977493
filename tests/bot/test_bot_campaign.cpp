// The campaign: one data directory carries props, coins and progress from level
// to level, days pass at the set pace and bring the title screen's reward, the
// shop visit before a retry buys only what is missing, and the record a worker
// hands back reads back whole.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>
#include "Campaign.h"
#include "ShopRules.h"
#include "engine/Log.h"

namespace {

// Runs one statement on the user database, or reads one row of it as "a|b|c".
std::string sql(const std::string& path, const std::string& statement) {
    sqlite3* db = nullptr;
    std::string row;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + path;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        row = std::string("error: ") + sqlite3_errmsg(db);
    } else if (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
}

}  // namespace

// The strong setting draws nothing of its own: only the game's clock, which
// seeds the next colours and free props, can make two of its seeds differ.
TEST(BotCampaign, TwoSeedsOfTheStrongSettingPlayOtherGames) {
    CampaignOptions o;
    o.assetsDir = BA_TEST_ASSETS;
    o.setting = SETTING_STRONG;
    o.attemptBudget = 1;
    engine::setLogSink([](const std::string&) {});
    o.seed = 0;
    CampaignResult first = runCampaign(o);
    o.seed = 1;
    CampaignResult second = runCampaign(o);
    engine::setLogSink(nullptr);
    ASSERT_EQ(first.levels.size(), 1u);
    ASSERT_EQ(second.levels.size(), 1u);
    const CampaignLevel &a = first.levels[0], &b = second.levels[0];
    EXPECT_TRUE(a.shots != b.shots || a.stars != b.stars || a.stock[STOCK_COINS] != b.stock[STOCK_COINS])
        << "both seeds: " << a.shots << " shots, " << a.stars << " stars";
}

TEST(BotCampaign, ShopVisitBuysTheMissingPropsWithTheCoinsItCanSpare) {
    char tmpl[] = "/tmp/bot-shop-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = std::string(tmpl) + "/", db = dir + "UserData.db";
    const int bomb = shopEntry(SHOP_BOMB).iPrice, recovery = shopEntry(SHOP_RECOVERY).iPrice;
    engine::setLogSink([](const std::string&) {});
    // The first visit makes a new player's database: one of each prop, so nothing is bought.
    visitCampaignShop(dir, BA_TEST_ASSETS, 1700000000LL);
    EXPECT_EQ(sql(db, "SELECT coin, bomb, recovery FROM T_UserData"), "9999|1|1");
    struct Case {
        bool afterLoss;
        int coins, bombs, recoveries;
        int coinsAfter, bombsAfter, recoveriesAfter;
    } cases[] = {
        // After a loss: whatever is missing, while the coins last.
        {true, 9999, 0, 0, 9999 - bomb - recovery, 1, 1},  // neither held: one of each
        {true, 9999, 2, 3, 9999, 2, 3},                     // both held: nothing
        {true, 9999, 0, 3, 9999 - bomb, 1, 3},              // only the bomb is missing
        {true, 9999, 2, 0, 9999 - recovery, 2, 1},          // only the recovery
        {true, bomb + recovery - 1, 0, 0, recovery - 1, 1, 0},  // the coins buy the bomb, not both
        {true, recovery - 1, 0, 0, recovery - 1, 0, 0},     // too few coins for either
        // Before a new level: a bomb only, and only with coins to spare.
        {false, 9999, 0, 0, 9999 - bomb, 1, 0},
        {false, 9999, 1, 0, 9999, 1, 0},
        {false, bomb + kCampaignCoinReserve, 0, 0, kCampaignCoinReserve, 1, 0},
        {false, bomb + kCampaignCoinReserve - 1, 0, 0, bomb + kCampaignCoinReserve - 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::string setUp = "UPDATE T_UserData SET coin = " + std::to_string(c.coins) + ", bomb = " +
                            std::to_string(c.bombs) + ", recovery = " + std::to_string(c.recoveries);
        ASSERT_EQ(sql(db, setUp), "");
        visitCampaignShop(dir, BA_TEST_ASSETS, 1700000000LL, c.afterLoss);
        EXPECT_EQ(sql(db, "SELECT coin, bomb, recovery FROM T_UserData"),
                  std::to_string(c.coinsAfter) + "|" + std::to_string(c.bombsAfter) + "|" +
                      std::to_string(c.recoveriesAfter))
            << (c.afterLoss ? "after a loss" : "before a level") << ", before: " << c.coins << " coins, " << c.bombs << " bombs, " << c.recoveries << " recoveries";
    }
    engine::setLogSink(nullptr);
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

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

// campaign.txt names the levels won at the first try on fewer than 19 of 20
// seeds, counting a seed that never reached a level as one that did not win it.
TEST(BotCampaign, SummaryListsTheLevelsBelowNineteenFirstTriesOfTwenty) {
    std::vector<CampaignResult> results(20);
    for (int seed = 0; seed < 20; ++seed) {
        CampaignResult& r = results[seed];
        r.seed = seed;
        // Forest 1 lost once at the first try (19/20), Forest 2 twice (18/20),
        // Forest 3 never, but seeds 18 and 19 stop before it (18 of 20 reached).
        for (int level = 1; level <= (seed >= 18 ? 2 : 3); ++level) {
            CampaignLevel l;
            l.story = 1;
            l.level = level;
            l.attempts = 1;
            l.won = true;
            l.firstTry = !(level == 1 && seed == 0) && !(level == 2 && seed < 2);
            r.levels.push_back(l);
        }
        if (seed >= 18) r.stuck = "before Forest 3 (attempt budget spent)";
    }
    CampaignOptions o;
    o.setting = SETTING_STRONG;
    std::string text = formatCampaignSummary(results, o);
    EXPECT_NE(text.find("First try: 1 of 3 levels reached were won at the first try on at least 95% of the 20 seeds"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("  Forest    1  19/20"), std::string::npos) << text;
    EXPECT_NE(text.find("  Forest    2  18/20"), std::string::npos) << text;
    EXPECT_NE(text.find("  Forest    3  18/20"), std::string::npos) << text;
    EXPECT_NE(text.find("first try  18/20   90.0%"), std::string::npos) << text;
    // The player model's campaign has no such target.
    o.setting = SETTING_PLAYER;
    EXPECT_EQ(formatCampaignSummary(results, o).find("First try:"), std::string::npos);
}
