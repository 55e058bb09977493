// The coin shop's price table and purchase rule.
#include "ShopRules.h"

namespace {

// Both functions index this table by item number and never compare the first field, so the rows
// must stay in SHOP_ITEM order.
const tagShopEntry kShop[SHOP_ITEM_COUNT] = {
    {SHOP_THROUGH, PROP_THROUGH, 400, false, "Through shot"},
    {SHOP_BOMB, PROP_BOMB, 450, false, "Bomb shot"},
    {SHOP_CHAIN, PROP_CHAIN, 450, false, "Chain shot"},
    {SHOP_CROSS, PROP_CROSS, 400, false, "Cross shot"},
    {SHOP_TIMESTANDS, PROP_TIMESTANDS, 300, false, "Time stop"},
    {SHOP_RECOVERY, PROP_RECOVERY, 350, false, "Recovery"},
    {SHOP_CLEANUP, PROP_CLEANUP, 250, false, "Clean-up"},
    {SHOP_SIGHTLINE, PROP_SIGHTLINE, 3000, true, "Sight line"},
    {SHOP_DOUBLESCORE, PROP_DOUBLESCORE, 5000, true, "Double score"},
};

}  // namespace

const tagShopEntry& shopEntry(SHOP_ITEM item) {
    // An out-of-range item reads as the first row rather than past the table.
    return kShop[item >= 0 && item < SHOP_ITEM_COUNT ? item : 0];
}

tagShopPurchase buyShopItem(int item, int coins, int stock) {
    tagShopPurchase out;
    out.iCoins = coins;
    out.iStock = stock;
    // An unknown item leaves with coins and stock as given and eResult at its default.
    if (item < 0 || item >= SHOP_ITEM_COUNT) return out;
    const tagShopEntry& entry = kShop[item];
    const int most = entry.bEquipment ? 1 : kShopMaxStock;
    // Tested before the price, so a full stock is reported even when coins are short too.
    if (stock >= most) {
        out.eResult = SHOP_STOCK_FULL;
        return out;
    }
    // A balance equal to the price is enough: 450 coins buy the bomb shot and leave 0.
    if (coins < entry.iPrice) {
        out.eResult = SHOP_SHORT_OF_COINS;
        return out;
    }
    out.eResult = SHOP_BOUGHT;
    out.iCoins = coins - entry.iPrice;
    // A negative stock counts as none: -3 becomes 1, not -2.
    out.iStock = stock < 0 ? 1 : stock + 1;
    return out;
}
