// The coin shop: the seven props and the two equipment switches with their prices, the
// player's coins and stock, a buy button per row that refuses clearly when coins are short,
// and the way back to the screen it was opened from.
#pragma once
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Ref;
class Scene;
}

// Which screen the shop returns to.
enum STORE_ORIGIN { STORE_FROM_TITLE = 0, STORE_FROM_LEVELS = 1 };

// The round shop button of the title screen and of level selection (loads the shop's sheet).
engine::MenuItem* createStoreButton(engine::Ref* target, engine::SEL_MenuHandler selector);
void loadStoreSheet();

class StoreLayer : public engine::Layer {
public:
    static engine::Scene* scene(STORE_ORIGIN origin);
    static StoreLayer* create(STORE_ORIGIN origin);
    bool init() override;

    void menuBuyCallback(engine::Ref* item);
    void menuBackCallback(engine::Ref* item);
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void onEnterTransitionDidFinish() override;

    // Test seams: the buy button of row `item` (SHOP_ITEM), the coins line, the back button.
    engine::MenuItem* getBuyButton(int item) const;
    engine::LabelTTF* getCoinLabel() const { return m_pCoinLabel; }
    engine::LabelTTF* getStockLabel(int item) const;
    engine::MenuItem* getBackButton() const { return m_pBackItem; }
    bool isRefusalShown() const;

    static constexpr int kRowTagBase = 300;     // row plate of item i: 300 + i
    static constexpr int kBuyTagBase = 320;     // its buy button
    static constexpr int kStockTagBase = 340;   // its stock line (a child of the row)
    static constexpr int kRefusalTag = 360;
    static constexpr float kRefusalSeconds = 1.6f;
    // Row i's centre: the first at y 735, the rest 74 apart below it.
    static float rowY(int item) { return 735.f - 74.f * item; }

protected:
    explicit StoreLayer(STORE_ORIGIN origin) : m_eOrigin(origin) {}
    void initRows();
    void refreshLabels();
    void showRefusal(const char* text, const char* detail);
    void removeRefusalCallBack(engine::Node* node);

    STORE_ORIGIN m_eOrigin;
    engine::LabelTTF* m_pCoinLabel = nullptr;
    engine::Menu* m_pRowMenu = nullptr;
    engine::MenuItem* m_pBackItem = nullptr;
};
