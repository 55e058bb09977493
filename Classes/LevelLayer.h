// Level selection: the 5 x 5 grid of the current story's levels.
#pragma once
#include <vector>
#include "engine/Layer.h"

namespace engine {
class Scene;
class Menu;
class MenuItem;
class Ref;
}
class MyMenu;

class LevelLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static LevelLayer* create();
    bool init() override;

    // ---- level selection ----
    ~LevelLayer() override;
    void menuLevelCallback(engine::Ref* item);
    void menuBackCallback(engine::Ref* item);
    void menuShopCallback(engine::Ref* item);
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void onEnterTransitionDidFinish() override;

    // The 25 level buttons, level 1 first; retained by this layer.
    const std::vector<engine::MenuItem*>& getLevelItems() const { return m_pLevelItems; }
    engine::Menu* getBackMenu() const { return m_pBackMenu; }
    engine::Node* getStarTotal() const { return m_pStarTotal; }

    static constexpr int kBgLayerTag = 102;
    static constexpr int kMeteorTag = 1001;
    static constexpr int kStarTotalTag = 103;
    static constexpr int kDigitTagBase = 200;  // digit k of a button's number: 200 + k
    static constexpr int kStarTagBase = 210;   // small star j of a button: 210 + j

protected:
    LevelLayer() = default;
    void initData();
    void initMenu();
    void initStarTotal();
    engine::MenuItem* createLevelButton(int index, bool open, int stars);

    engine::Layer* m_pBgLayer = nullptr;
    engine::Menu* m_pBackMenu = nullptr;
    MyMenu* m_pLevelMenu = nullptr;
    std::vector<engine::MenuItem*> m_pLevelItems;  // retained
    engine::Node* m_pStarTotal = nullptr;
};
