// The title screen: the mascots' intro, Start, the music and sound switches, the
// exit confirmation and the daily login reward board. The class also carries the
// native event bridge to the host activity.
#pragma once
#include <functional>
#include <string>
#include "UserData.h"
#include "engine/Layer.h"

namespace engine {
class Scene;
class Node;
class Ref;
}
class MyMenu;

class StartLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static StartLayer* create();
    bool init() override;

    // Tells the host which screen shows or that play paused/resumed, through the
    // installed native event sink. Without one the host has no such method.
    static void notifyUI(int code, std::string text);

    // Test seam: sees every event before it goes to the host; empty = none.
    static void setNotifyObserver(std::function<void(int, const std::string&)> observer);

    static bool isFirstIn;

    // ---- title screen ----
    // Intro actors' tags, in the order the intro shows them.
    enum { kTagBird = 1212, kTagDolphin, kTagRabbit, kTagPig, kTagName, kTagMark };
    // The exit confirmation's panel and dimmer, and the reward board.
    enum { kTagExitPanel = 1001, kTagExitDimmer = 1002, kTagRewardBoard = 55 };

    void initData();
    void initAnimation();
    void initMenu();
    void actionFinished(engine::Node* node);
    void StopCurrentAction();
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void menuStartCallback(engine::Ref* sender);
    void menuShopCallback(engine::Ref* sender);
    void menuMusicCallback(engine::Ref* sender);
    void menuVoiceCallback(engine::Ref* sender);
    void keyBackClicked() override;
    void menuCloseCallback(engine::Ref* sender);
    void menuExitCallback(engine::Ref* sender);
    void keyMenuClicked() override;
    void onEnterTransitionDidFinish() override;

    void createLoginReward();
    void backLoginReward(engine::Ref* item);
    void closeLoginReward();

    int getActionTag() const { return m_iActionTag; }
    bool isExitOpen() const { return m_bExitOpen; }
    bool isRewardBoardUp() const { return m_bRewardUp; }
    MyMenu* getMainMenu() const { return m_pMainMenu; }

    // Test seam for the user data saves made here (the exit's Yes and the save
    // right after a daily reward); empty restores saveUserData.
    static void setUserDataSaver(std::function<bool(UserDataSaver)> saver);

private:
    void runEntrance(engine::Node* actor, const engine::Vec2& launch, float squashX, float squashY,
                     const engine::Vec2& final, bool chain);
    void breathe(engine::Node* node);
    void sway(engine::Node* node);
    void flap(engine::Node* bird);
    void finishIntro();
    engine::Node* actor(int tag, const char* frame, int z);
    void placeFinal(int tag);
    void addRewardBoard(int count);
    static bool saveData(UserDataSaver saver);

    int m_iActionTag = -1;
    engine::Vec2 m_ptTapBegin;
    bool m_bExitOpen = false;
    MyMenu* m_pMainMenu = nullptr;
    bool m_bRewardUp = false;
    // The main menu's touch switch when the exit confirmation opened, put back on No.
    bool m_bMenuTouchBeforeExit = true;
};
