// The game's button and tap-only menu through real touches on a headless host:
// the press bounce and its timing, the click on release, the release that waits
// for the bounce, and the 9-point slop of the menu that sits in scrolling strips.
#include <gtest/gtest.h>
#include <memory>
#include "DynamicMenuItem.h"
#include "GameGlobals.h"
#include "GameReset.h"
#include "MyMenu.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "headless/HeadlessHost.h"

using namespace engine;

namespace {

// ButtonStage::clicks() counts only playEffect calls that carry this path, so another sound played
// during a test is not taken for a button click.
const char* const kClick = "music/effect/UI_01.ogg";

// What a button's call-back reaches.
class TapCounter : public Ref {
public:
    void onTap(Ref*) { ++taps; }
    int taps = 0;
};

// A 96 x 96 solid picture, the size of the dialogs' buttons.
Sprite* picture() {
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, 96, 96));
    return s;
}

// A bare stage: one scene, one button at (270, 480) in a plain or a tap-only menu.
struct ButtonStage {
    // Held by pointer so the host can be built after resetApplication() and torn down before the
    // second one.
    std::unique_ptr<HeadlessHost> host;
    TapCounter counter;
    // The raw pointers here are borrowed from the running scene, so they are good only while the
    // host lives.
    DynamicMenuItem* item = nullptr;
    Menu* menu = nullptr;
    Scene* scene = nullptr;

    // Builds the whole stage and runs it for one frame. With separateSelected false the same
    // sprite goes in as both the normal and the selected picture.
    explicit ButtonStage(bool tapOnly, bool separateSelected = false) {
        resetApplication();
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        host.reset(new HeadlessHost(options));
        Sprite* normal = picture();
        item = DynamicMenuItem::create(normal, separateSelected ? picture() : normal, &counter,
                                       menu_selector(TapCounter::onTap));
        // The item sits at the menu's origin, so the menu's own position puts the button at (270,
        // 480), where the tests touch.
        item->setPosition(0, 0);
        menu = tapOnly ? static_cast<Menu*>(MyMenu::create({item})) : Menu::createWithArray({item});
        menu->setPosition(270, 480);
        scene = Scene::create();
        scene->addChild(menu);
        host->runScene(scene);
        host->step(1);
        // Drops whatever calls start-up recorded, so clicks() starts at zero for each test.
        audio()->clearCalls();
    }
    ~ButtonStage() {
        // Members are destroyed in reverse order, which would take counter away before host.
        // Ending the host here tears the scene down while the counter its button points to still
        // exists.
        host.reset();
        resetApplication();
    }
    NullAudioBackend* audio() const { return AudioEngine::getInstance()->getNullBackend(); }
    int clicks() const { return audio()->countOf("playEffect", kClick); }
    Node* normal() const { return item->getNormalImage(); }
};

}  // namespace

TEST(DynamicMenuItem, BounceFollowsItsFiveStepsAndEndsAtRest) {
    ButtonStage stage(false);
    stage.host->touchDown(270, 480);
    // Ends of the steps: 0.15, 0.3, 0.45, 0.55 and 0.65 s after the press.
    struct Case { int frame; float sx, sy; };
    const Case cases[] = {{9, 1.2f, 0.9f}, {18, 0.95f, 1.05f}, {27, 1.f, 1.f}, {33, 0.97f, 1.02f}, {39, 1.f, 1.f}};
    // The table holds frames since the press, while step() takes a distance, so the loop steps by
    // 9, 9, 9, 6 and 6 frames.
    int at = 0;
    for (const Case& c : cases) {
        stage.host->step(c.frame - at);
        at = c.frame;
        // The first step covers 0.2 in 9 frames, about 0.022 a frame on average, so this tolerance
        // still notices a peak that is clearly too low.
        EXPECT_NEAR(stage.normal()->getScaleX(), c.sx, 0.01f) << "frame " << c.frame;
        EXPECT_NEAR(stage.normal()->getScaleY(), c.sy, 0.01f) << "frame " << c.frame;
    }
    // The end of the bounce and the end of the selection are separate states: the first comes with
    // time, the second needs the release as well.
    EXPECT_TRUE(stage.item->isBounceFinished());
    EXPECT_TRUE(stage.item->isSelected()) << "the finger is still down";
    EXPECT_EQ(stage.clicks(), 0) << "the click belongs to the release";
    // The bounce scales about the picture's centre.
    EXPECT_EQ(stage.normal()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(stage.normal()->getPosition(), Vec2(48, 48));
}

TEST(DynamicMenuItem, ShortTapFiresAndClicksAtOnceButLooksReleasedOnlyAfterTheBounce) {
    ButtonStage stage(false);
    stage.host->touchDown(270, 480);
    stage.host->step(6);
    stage.host->touchUp(270, 480);
    // No frame runs between the release and these checks, so the call-back and the click must
    // happen inside touchUp itself.
    EXPECT_EQ(stage.counter.taps, 1);
    EXPECT_EQ(stage.clicks(), 1);
    EXPECT_TRUE(stage.item->isUnselectPending());
    EXPECT_TRUE(stage.item->isSelected());
    stage.host->step(30);  // 0.6 s after the press: still bouncing
    EXPECT_TRUE(stage.item->isSelected());
    // Frame 36 lies between the steps ending at 33 (0.97) and 39 (1), so the scale must still be
    // off 1 here.
    EXPECT_NE(stage.normal()->getScaleX(), 1.f);
    // 6 + 30 + 4 = 40 frames, one past the bounce's end at 39, when the pending release must have
    // been carried out.
    stage.host->step(4);
    EXPECT_FALSE(stage.item->isSelected());
    EXPECT_FALSE(stage.item->isUnselectPending());
    EXPECT_FLOAT_EQ(stage.normal()->getScaleX(), 1.f);
    EXPECT_EQ(stage.counter.taps, 1);
    EXPECT_EQ(stage.clicks(), 1);
}

TEST(DynamicMenuItem, LongPressReleasesAtOnce) {
    ButtonStage stage(false);
    stage.host->touchDown(270, 480);
    // 60 frames are well past the 39 of the bounce, so the release has nothing to wait for and
    // must show without a further step.
    stage.host->step(60);
    stage.host->touchUp(270, 480);
    EXPECT_FALSE(stage.item->isSelected());
    EXPECT_FALSE(stage.item->isUnselectPending());
    EXPECT_EQ(stage.counter.taps, 1);
    EXPECT_EQ(stage.clicks(), 1);
}

TEST(DynamicMenuItem, SecondPressDuringTheBounceStartsItAgainAndWaitsForItsOwnRelease) {
    ButtonStage stage(false);
    stage.host->touchDown(270, 480);
    stage.host->step(12);
    stage.host->touchUp(270, 480);  // release pending, the first bounce runs on
    stage.host->step(6);
    stage.host->touchDown(270, 480);  // 0.3 s: second press
    // The first bounce stands at 0.95 on frame 18, so a scale of 1 proves it was dropped, not
    // carried on.
    EXPECT_FLOAT_EQ(stage.normal()->getScaleX(), 1.f) << "the new bounce starts from rest";
    EXPECT_FALSE(stage.item->isUnselectPending()) << "the first release must not end the second press";
    stage.host->step(9);
    // This is frame 27 of the first press, where its bounce would read 1; only a restarted one
    // reads 1.2.
    EXPECT_NEAR(stage.normal()->getScaleX(), 1.2f, 0.01f) << "the bounce ran again from its first step";
    stage.host->step(24);  // 0.85 s: past the first bounce's end, inside the second
    EXPECT_TRUE(stage.item->isSelected()) << "the finger is still down";
    stage.host->touchUp(270, 480);
    // 9 + 24 + 6 = 39 frames after the second press, just where its bounce ends and the pending
    // release takes effect.
    stage.host->step(6);
    EXPECT_FALSE(stage.item->isSelected());
    EXPECT_FLOAT_EQ(stage.normal()->getScaleX(), 1.f);
    EXPECT_EQ(stage.counter.taps, 2);
    EXPECT_EQ(stage.clicks(), 2);
}

TEST(DynamicMenuItem, PicturesAndTheirVisibility) {
    {
        // The inner block ends this stage before the next one is built, since each stage resets
        // the application in both its constructor and its destructor.
        ButtonStage same(false);
        EXPECT_EQ(same.item->getSelectedImage(), nullptr) << "normal passed twice: no selected picture";
        same.host->touchDown(270, 480);
        same.host->step(3);
        EXPECT_TRUE(same.normal()->isVisible());
    }
    ButtonStage stage(false, true);
    ASSERT_NE(stage.item->getSelectedImage(), nullptr);
    EXPECT_EQ(stage.item->getChildByTag(1), stage.normal());
    EXPECT_EQ(stage.item->getChildByTag(2), stage.item->getSelectedImage());
    stage.host->touchDown(270, 480);
    stage.host->step(3);
    EXPECT_TRUE(stage.normal()->isVisible()) << "a press bounces the normal picture, it swaps nothing";
    EXPECT_FALSE(stage.item->getSelectedImage()->isVisible());
    stage.host->touchUp(270, 480);
    // Lets the bounce and its pending release finish, so the disabled checks start from a button
    // at rest.
    stage.host->step(60);

    Sprite* disabled = picture();
    stage.item->setDisabledImage(disabled);
    EXPECT_EQ(stage.item->getChildByTag(3), disabled);
    stage.item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(stage.normal()->isVisible());
    stage.host->touchDown(270, 480);
    stage.host->touchUp(270, 480);
    // The one tap counted is the earlier one, made while the button was enabled.
    EXPECT_EQ(stage.counter.taps, 1) << "a disabled button does not fire";
    stage.item->setEnabled(true);
    EXPECT_FALSE(disabled->isVisible());
    EXPECT_TRUE(stage.normal()->isVisible());
    EXPECT_FALSE(stage.item->isOpacityModifyRGB());
}

TEST(MyMenu, FiresOnlyWithinNinePointsSidewaysAndNeverLeavesTheButtonPressed) {
    struct Case { float dx, dy; bool fires; };
    const Case cases[] = {
        {0, 0, true},   {9, 0, true},   {-9, 0, true},  {9.9f, 0, true},  // truncated to 9
        {10, 0, false}, {-10, 0, false}, {40, 0, false}, {0, 30, true},    // vertical travel is not counted
    };
    for (const Case& c : cases) {
        ButtonStage stage(true);
        // The press starts 5 left of and 10 below the button's centre. Even the 40-point drag ends
        // at x = 305, only 35 from the centre and within the 96-point picture, so the slop alone
        // stops the tap, not leaving the button.
        stage.host->touchDown(265, 470);
        stage.host->step(2);
        stage.host->touchMove(265 + c.dx, 470 + c.dy);
        stage.host->touchUp(265 + c.dx, 470 + c.dy);
        EXPECT_EQ(stage.counter.taps, c.fires ? 1 : 0) << "dx " << c.dx << " dy " << c.dy;
        EXPECT_EQ(stage.clicks(), c.fires ? 1 : 0) << "a drag over the strip makes no click; dx " << c.dx;
        // With the 2 frames before it this makes 42, past the 39-frame bounce, so even a tap that
        // fired must look released by now.
        stage.host->step(40);
        EXPECT_FALSE(stage.item->isSelected()) << "button stuck after dx " << c.dx;
        EXPECT_FALSE(stage.item->isUnselectPending()) << "dx " << c.dx;
        // Back in the waiting state, the menu is ready to take another touch.
        EXPECT_EQ(stage.menu->getState(), kMenuStateWaiting);
    }
}

TEST(MyMenu, CancelReleasesWithoutFiring) {
    // At 0 a normal release would fire, so that case shows the cancel itself holds the tap back;
    // 20 is beyond the slop as well.
    for (float dx : {0.f, 20.f}) {
        ButtonStage stage(true);
        stage.host->touchDown(270, 480);
        stage.host->touchCancel(270 + dx, 480);
        stage.host->step(40);
        EXPECT_EQ(stage.counter.taps, 0) << dx;
        EXPECT_FALSE(stage.item->isSelected()) << dx;
        EXPECT_EQ(stage.menu->getState(), kMenuStateWaiting) << dx;
    }
}

// The strip below the menu must see the touches the menu took, or it could not scroll.
class TouchWitness : public Layer {
public:
    CREATE_FUNC(TouchWitness)
    bool ccTouchBegan(Touch*, Event*) override {
        ++began;
        // Claiming the touch is what makes the dispatcher send its end here too, so began and
        // ended can be compared.
        return true;
    }
    void ccTouchEnded(Touch*, Event*) override { ++ended; }
    void registerWithTouchDispatcher() override {
        // Lower priority numbers are served first, so 10 puts the witness behind the menu, and it
        // sees only what the menu lets pass.
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 10, true);
    }
    int began = 0, ended = 0;
};

TEST(MyMenu, LetsTheTouchThroughToHandlersBehindIt) {
    for (bool tapOnly : {true, false}) {
        ButtonStage stage(tapOnly);
        TouchWitness* witness = TouchWitness::create();
        witness->setTouchEnabled(true);
        stage.scene->addChild(witness);
        stage.host->touchDown(270, 480);
        stage.host->touchUp(270, 480);
        // Both menus must fire, which shows that sharing the touch costs the tap-only menu
        // nothing.
        EXPECT_EQ(stage.counter.taps, 1);
        // The plain menu swallows what it claims; the tap-only one shares it.
        EXPECT_EQ(witness->began, tapOnly ? 1 : 0) << tapOnly;
        EXPECT_EQ(witness->ended, tapOnly ? 1 : 0) << tapOnly;
    }
}
