// The coin shop's price list and its purchase rule: what each of the seven props and the
// two equipment switches costs, and what a purse of coins and a stock become on a buy.
#pragma once
#include "BubbleTypes.h"

// The shop's rows in the order it shows them: the four shot props, the three level props,
// then the two equipment switches.
enum SHOP_ITEM {
    SHOP_THROUGH = 0,
    SHOP_BOMB,
    SHOP_CHAIN,
    SHOP_CROSS,
    SHOP_TIMESTANDS,
    SHOP_RECOVERY,
    SHOP_CLEANUP,
    SHOP_SIGHTLINE,
    SHOP_DOUBLESCORE,
    SHOP_ITEM_COUNT
};

struct tagShopEntry {
    SHOP_ITEM eItem;
    PROP_TYPE eProp;   // the prop kind sold (PROP_SIGHTLINE, PROP_DOUBLESCORE for the switches)
    int iPrice;        // coins
    bool bEquipment;   // bought once and kept switched on, not counted
    const char* szName;
};

// A player who wins steadily earns 50-150 coins a star gained, so 150-450 a level won
// with its stars: a prop every two or three levels, a switch after twenty or so.
const tagShopEntry& shopEntry(SHOP_ITEM item);

// The most of one prop a player may hold: the bar's badges show two digits.
constexpr int kShopMaxStock = 99;

enum SHOP_RESULT {
    SHOP_BOUGHT = 0,
    SHOP_SHORT_OF_COINS,  // the price is more than the coins
    SHOP_STOCK_FULL,      // a prop already at kShopMaxStock, or a switch already on
    SHOP_UNKNOWN_ITEM,
};

struct tagShopPurchase {
    SHOP_RESULT eResult = SHOP_UNKNOWN_ITEM;
    int iCoins = 0;  // coins after the purchase (unchanged unless bought)
    int iStock = 0;  // stock after it: a prop's count, or 0/1 for a switch
};

// coins: the player's coins; stock: the prop's count, or 0/1 whether the switch is on.
// Nothing changes unless the result is SHOP_BOUGHT.
tagShopPurchase buyShopItem(int item, int coins, int stock);
