// The shop's price table and purchase rule: every row priced and named once, a buy that
// spends exactly the price, and refusals that change nothing.
#include <gtest/gtest.h>
#include <set>
#include "ShopRules.h"

TEST(ShopRules, EveryPropAndSwitchHasOneRowAPriceAStarWinCanSaveFor) {
    std::set<int> props;
    for (int i = 0; i < SHOP_ITEM_COUNT; ++i) {
        const tagShopEntry& e = shopEntry(static_cast<SHOP_ITEM>(i));
        EXPECT_EQ(e.eItem, i);
        EXPECT_TRUE(props.insert(e.eProp).second) << "prop " << e.eProp << " sold twice";
        EXPECT_EQ(e.bEquipment, e.eProp == PROP_SIGHTLINE || e.eProp == PROP_DOUBLESCORE) << i;
        // A level won with its stars pays 150-450 coins: a prop within about three levels.
        if (!e.bEquipment) {
            EXPECT_GE(e.iPrice, 150) << i;
            EXPECT_LE(e.iPrice, 3 * 150 + 50) << i;
        } else {
            EXPECT_GT(e.iPrice, 1000) << i;
        }
    }
    for (int p : {PROP_TIMESTANDS, PROP_RECOVERY, PROP_CLEANUP, PROP_THROUGH, PROP_BOMB, PROP_CHAIN, PROP_CROSS,
                  PROP_SIGHTLINE, PROP_DOUBLESCORE})
        EXPECT_EQ(props.count(p), 1u) << "prop " << p << " is not sold";
    EXPECT_EQ(shopEntry(static_cast<SHOP_ITEM>(-1)).eItem, SHOP_THROUGH);
    EXPECT_EQ(shopEntry(SHOP_ITEM_COUNT).eItem, SHOP_THROUGH);
}

TEST(ShopRules, ABuySpendsThePriceAndRefusalsChangeNothing) {
    const int bomb = shopEntry(SHOP_BOMB).iPrice, line = shopEntry(SHOP_SIGHTLINE).iPrice;
    struct Case {
        int item, coins, stock;
        SHOP_RESULT result;
        int coinsAfter, stockAfter;
    } cases[] = {
        {SHOP_BOMB, 9999, 1, SHOP_BOUGHT, 9999 - bomb, 2},
        {SHOP_BOMB, bomb, 0, SHOP_BOUGHT, 0, 1},                  // the last coin spent
        {SHOP_BOMB, bomb - 1, 0, SHOP_SHORT_OF_COINS, bomb - 1, 0},  // one coin short
        {SHOP_BOMB, 0, 3, SHOP_SHORT_OF_COINS, 0, 3},
        {SHOP_BOMB, -50, 3, SHOP_SHORT_OF_COINS, -50, 3},           // a damaged purse
        {SHOP_BOMB, 9999, kShopMaxStock, SHOP_STOCK_FULL, 9999, kShopMaxStock},
        {SHOP_BOMB, 9999, -4, SHOP_BOUGHT, 9999 - bomb, 1},         // a damaged count starts again at 1
        {SHOP_SIGHTLINE, line, 0, SHOP_BOUGHT, 0, 1},
        {SHOP_SIGHTLINE, 99999, 1, SHOP_STOCK_FULL, 99999, 1},      // a switch is bought once
        {SHOP_ITEM_COUNT, 9999, 1, SHOP_UNKNOWN_ITEM, 9999, 1},
        {-1, 9999, 1, SHOP_UNKNOWN_ITEM, 9999, 1},
    };
    for (const Case& c : cases) {
        tagShopPurchase p = buyShopItem(c.item, c.coins, c.stock);
        EXPECT_EQ(p.eResult, c.result) << c.item << " " << c.coins << " " << c.stock;
        EXPECT_EQ(p.iCoins, c.coinsAfter) << c.item << " " << c.coins << " " << c.stock;
        EXPECT_EQ(p.iStock, c.stockAfter) << c.item << " " << c.coins << " " << c.stock;
    }
}
