// Story selection: the paging view of the six stories.
#pragma once
#include <vector>
#include "engine/Layer.h"
#include "engine/ScrollView.h"

namespace engine {
class Scene;
class Menu;
class MenuItem;
class Ref;
class Sprite;
}
class MyMenu;

class RoomLayer : public engine::Layer, public engine::ScrollViewDelegate {
public:
    static engine::Scene* scene();
    static RoomLayer* create();
    bool init() override;

    // ---- story selection ----
    ~RoomLayer() override;
    void menuLevelCallback(engine::Ref* item);
    void menuBackCallback(engine::Ref* item);
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void onEnterTransitionDidFinish() override;
    // Snaps to a page after a swipe (more than 60 points turns one).
    void adjustScrollView();
    // Plays the unlocking of story index m_iUnlockIndex (0-based).
    void unClockStory();
    void actionFinished(engine::Node* node);

    // The layer follows finger 0 for the swipe (standard handler) and also
    // claims every touch as a targeted handler, only to hear cancellations.
    void registerWithTouchDispatcher() override;
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void ccTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch*, engine::Event*) override {}
    void ccTouchEnded(engine::Touch*, engine::Event*) override {}
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    int getPage() const { return m_iPage; }
    engine::ScrollView* getScrollView() const { return m_pScrollView; }
    engine::Sprite* getPageMark() const { return m_pPageMark; }
    const std::vector<engine::MenuItem*>& getStoryItems() const { return m_pStoryItems; }
    bool isUnlocking() const { return m_iUnlockIndex >= 0; }

    static constexpr int kMeteorTag = 102;
    static constexpr int kUnlockPictureTag = 104;
    static constexpr int kBadgeTag = 106;
    static constexpr int kBadgeNumberTag = 107;
    static constexpr int kPulseActionTag = 0x5e1;

protected:
    RoomLayer() = default;
    void initData();
    void initScrollView();
    void initMenu();
    engine::MenuItem* createStoryButton(int index);
    void setInputEnabled(bool on);
    void trackFinger(const std::vector<engine::Touch*>& touches, bool began);

    engine::Vec2 m_ptSwipeBegin;
    engine::Vec2 m_ptSwipeEnd;
    engine::Layer* m_pContainer = nullptr;
    engine::ScrollView* m_pScrollView = nullptr;
    int m_iPage = 0;
    engine::Sprite* m_pPageMark = nullptr;
    std::vector<engine::MenuItem*> m_pStoryItems;  // retained
    engine::Menu* m_pBackMenu = nullptr;
    MyMenu* m_pStoryMenu = nullptr;
    // Index of the story whose unlocking plays; -1 while none does.
    int m_iUnlockIndex = -1;
};
