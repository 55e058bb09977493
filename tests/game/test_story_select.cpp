// Story selection through real touches and keys: the 60-point swipe, the page it
// opens on, locked stories that refuse or open on the spot, the fade behind the
// scene-change gate, and the damaged or missing story file.
#include <cstdio>
#include "GameLayer.h"
#include "LevelLayer.h"
#include "RoomLayer.h"
#include "test_story_select_stage.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

using namespace engine;
using seltest::SelectStage;

namespace {

const std::string kLevels = seltest::levelConfig({"0"});

XmlManager* progress() { return XmlManager::shareXmlManager(); }

// The index counts from 0, so story 5 is index 4. The badge is looked up on the picture the button
// has now, so the result follows a change of picture; null means the story shows as open.
Node* badgeOf(RoomLayer* room, int index) {
    auto* item = static_cast<MenuItemSprite*>(room->getStoryItems()[index]);
    return item->getNormalImage()->getChildByTag(RoomLayer::kBadgeTag);
}

// Frames for the content to glide to its page: up to 2700 points at 1600 per second.
void settle(SelectStage& stage) { stage.host->step(110); }

}  // namespace

TEST(StorySelect, ASwipeTurnsAPageOnlyPast60Points) {
    struct Case {
        // Negative is a drag to the left, towards the next story.
        float dx;
        // Pages count down from 0: the first story is page 0, the second -1, the sixth -5.
        int page;
        bool cancel;
    } cases[] = {{-61, -1, false}, {-59, 0, false}, {-60, 0, false},
                 {61, 0, false},     // nothing before the first page
                 {-150, -1, true}};  // a cancelled swipe (heard twice, by both handlers) turns one page
    for (const Case& c : cases) {
        // A new stage for each case keeps one swipe's page from carrying over into the next.
        SelectStage stage(seltest::sixStories(6, {}), kLevels);
        RoomLayer* room = stage.open<RoomLayer>(RoomLayer::scene());
        ASSERT_NE(room, nullptr);
        stage.swipe(400, 600, c.dx, c.cancel);
        settle(stage);
        EXPECT_EQ(room->getPage(), c.page) << "dx " << c.dx;
        // Each page is 540 points wide and moves the mark by 23: page -1 means an offset of -540
        // and a mark at 235.5.
        EXPECT_FLOAT_EQ(room->getScrollView()->getContentOffset().x, 540.f * c.page) << "dx " << c.dx;
        EXPECT_FLOAT_EQ(room->getPageMark()->getPositionX(), 212.5f + 23.f * -c.page) << "dx " << c.dx;
        EXPECT_FALSE(stage.fading()) << "a swipe over a button must not press it";
    }
}

TEST(StorySelect, OpensOnTheCurrentStoryAndStopsAtTheLastPage) {
    SelectStage stage(seltest::sixStories(6, {}), kLevels);
    resetGameState();
    // The story is set after the reset and before the scene is made, because the screen takes its
    // opening page from it: story 4 gives page -3 and a mark at 212.5 + 3 * 23 = 281.5.
    progress()->m_iCurStory = 4;
    RoomLayer* room = stage.open<RoomLayer>(RoomLayer::scene());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getPage(), -3);
    EXPECT_FLOAT_EQ(room->getPageMark()->getPositionX(), 281.5f);
    // The glide from story 1 takes 1620 / 1600 s: under way after half a second, there after 1.1 s.
    stage.host->step(30);
    // At a steady 1600 points per second the offset would be near -800 here. The wide bounds only
    // prove that the content is moving, neither still at the start nor already there.
    float midway = room->getScrollView()->getContentOffset().x;
    EXPECT_LT(midway, -200.f);
    EXPECT_GT(midway, -1500.f);
    stage.host->step(36);
    EXPECT_FLOAT_EQ(room->getScrollView()->getContentOffset().x, -1620.f);
    ASSERT_EQ(stage.events.size(), 1u);
    EXPECT_EQ(stage.events[0], std::make_pair(2, std::string("Room")));

    // From page -3 the first two swipes reach -4 and -5; the third has no page left and must
    // change nothing.
    for (int i = 0; i < 3; ++i) {
        stage.swipe(400, 600, -120);
        settle(stage);
    }
    EXPECT_EQ(room->getPage(), -5);
    EXPECT_FLOAT_EQ(room->getScrollView()->getContentOffset().x, -2700.f);
}

TEST(StorySelect, ALockedStoryWithTooFewStarsRefuses) {
    // Story 5 needs 45 in story 4; 44 is not enough.
    SelectStage stage(seltest::sixStories(4, {75, 75, 75, 44}), kLevels);
    progress()->m_iCurStory = 5;
    RoomLayer* room = stage.open<RoomLayer>(RoomLayer::scene());
    ASSERT_NE(room, nullptr);
    settle(stage);
    // The badge has to be there before the tap, or the check at the end would prove nothing about
    // the refusal.
    ASSERT_NE(badgeOf(room, 4), nullptr);
    EXPECT_EQ(badgeOf(room, 3), nullptr) << "an open story wears no badge";
    std::string before = seltest::readText(stage.dataDir + "storyConfig.xml");
    // This point lies on the button of the page in view, so the glide must have ended before the
    // tap.
    stage.tap(270, 507);
    // The wait outlasts a whole unlock animation, which the next test sees finished after 140
    // frames. An unlock started by mistake would have removed the badge by then.
    stage.host->step(150);
    EXPECT_FALSE(stage.fading());
    EXPECT_FALSE(room->isUnlocking());
    EXPECT_EQ(seltest::readText(stage.dataDir + "storyConfig.xml"), before);
    EXPECT_NE(badgeOf(room, 4), nullptr);
}

TEST(StorySelect, ALockedStoryWithEnoughStarsOpensOnTheSpotThenLeadsToItsLevels) {
    SelectStage stage(seltest::sixStories(4, {75, 75, 75, 45}), kLevels);
    progress()->m_iCurStory = 5;
    RoomLayer* room = stage.open<RoomLayer>(RoomLayer::scene());
    ASSERT_NE(room, nullptr);
    settle(stage);
    auto* item = static_cast<MenuItemSprite*>(room->getStoryItems()[4]);
    // Kept for comparison only: after the unlock the button must hold a different picture node.
    Node* lockedPicture = item->getNormalImage();
    stage.tap(270, 507);
    EXPECT_TRUE(room->isUnlocking());
    EXPECT_FALSE(stage.fading()) << "the unlock stays on this screen";
    // Written at once: story 5's lock field reads 0 and the list says open.
    std::string file = seltest::readText(stage.dataDir + "storyConfig.xml");
    EXPECT_NE(file.find("<LockImage>story_lock_5.png</LockImage>\n        <Locked>0</Locked>"), std::string::npos) << file;
    // The list in memory must change together with the file, and story 6, the next locked one,
    // must stay as it was.
    EXPECT_FALSE(progress()->m_vStories[4].bLock);
    EXPECT_TRUE(progress()->m_vStories[5].bLock);

    // The badge turns for 1 s; a tap during the animation goes nowhere.
    stage.host->step(30);
    stage.tap(270, 507);
    EXPECT_FALSE(stage.fading());
    // 70 frames have now been stepped since the unlocking tap, about 1.17 s, so the badge has
    // finished turning and the temporary picture is on the layer.
    stage.host->step(40);
    EXPECT_NE(room->getChildByTag(RoomLayer::kUnlockPictureTag), nullptr) << "the open picture fades in";
    // By the end the temporary picture is gone from the layer and the button itself carries the
    // open picture without a badge.
    stage.host->step(70);
    EXPECT_FALSE(room->isUnlocking());
    EXPECT_EQ(room->getChildByTag(RoomLayer::kUnlockPictureTag), nullptr);
    EXPECT_NE(item->getNormalImage(), lockedPicture);
    EXPECT_EQ(item->getNormalImage()->getChildByTag(RoomLayer::kBadgeTag), nullptr);

    stage.tap(270, 507);
    EXPECT_TRUE(stage.fading()) << "now an open story";
    EXPECT_EQ(progress()->m_iCurStory, 5);
    // 62 frames are just over a second, enough for the fade to end and the next screen to be in
    // place.
    stage.host->step(62);
    EXPECT_NE(stage.find<LevelLayer>(), nullptr);
}

TEST(StorySelect, TheUnlockIsTheTappedStorysNotTheCurrentPages) {
    // Page of story 2 current, story 3 tapped (its button still reachable at the page edge).
    SelectStage stage(seltest::sixStories(1, {75, 30}), kLevels);
    progress()->m_iCurStory = 2;
    RoomLayer* room = stage.open<RoomLayer>(RoomLayer::scene());
    ASSERT_NE(room, nullptr);
    settle(stage);
    ASSERT_EQ(room->getPage(), -1);
    // Called directly with story 3's button as sender, since a tap at the centre would hit story
    // 2. Both stories have enough stars before them (75 and 30), so opening the current page's
    // story by mistake would succeed and show up in the checks below.
    room->menuLevelCallback(room->getStoryItems()[2]);
    ASSERT_TRUE(room->isUnlocking());
    stage.host->step(200);
    EXPECT_FALSE(progress()->m_vStories[2].bLock);
    EXPECT_TRUE(progress()->m_vStories[1].bLock) << "story 2 was not tapped";
    EXPECT_EQ(badgeOf(room, 2), nullptr) << "story 3's button shows open";
    EXPECT_NE(badgeOf(room, 1), nullptr) << "story 2's button still shows locked";
}

TEST(StorySelect, NoUnlockAnimationWhenTheFileCannotBeWritten) {
    SelectStage stage(seltest::sixStories(1, {30}), kLevels);
    progress()->m_iCurStory = 2;
    RoomLayer* room = stage.open<RoomLayer>(RoomLayer::scene());
    ASSERT_NE(room, nullptr);
    settle(stage);
    // The file goes bad after the screen read it: opening the story fails.
    seltest::writeText(stage.dataDir + "storyConfig.xml", "<Stories><Story>");
    // Story 1 holds the 30 stars that story 2 needs, so the damaged file is the only thing that
    // can stop this unlock.
    stage.tap(270, 507);
    stage.host->step(150);
    EXPECT_FALSE(room->isUnlocking());
    EXPECT_NE(badgeOf(room, 1), nullptr) << "the story still shows locked";
    EXPECT_FALSE(stage.fading());
}

TEST(StorySelect, WithoutAStoryFileThePagerIsEmptyAndBackStillWorks) {
    SelectStage stage("<Stories><oops", kLevels);
    progress()->m_iCurStory = 4;
    RoomLayer* room = stage.open<RoomLayer>(RoomLayer::scene());
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->getStoryItems().empty());
    // Story 4 would normally open page -3, but with no stories the page has to stay 0.
    EXPECT_EQ(room->getPage(), 0);
    // Swipes in both directions and a tap where a button would be must all cope with an empty
    // list.
    stage.swipe(400, 600, -120);
    stage.swipe(200, 600, 120);
    stage.tap(270, 507);
    EXPECT_EQ(room->getPage(), 0);
    EXPECT_FALSE(stage.fading());
    stage.host->pressBack();
    stage.host->step(1);
    EXPECT_TRUE(stage.fading());
}

TEST(StorySelect, BackGoesToTheTitleOnceAndLeavesStoryOneCurrent) {
    for (bool byKey : {true, false}) {
        SelectStage stage(seltest::sixStories(6, {}), kLevels);
        // Any story but 1 will do here; otherwise the check that leaving sets it back to 1 could
        // not fail.
        progress()->m_iCurStory = 3;
        RoomLayer* room = stage.open<RoomLayer>(RoomLayer::scene());
        ASSERT_NE(room, nullptr);
        settle(stage);
        if (byKey) stage.host->pressBack();
        else stage.tap(460, 70);
        stage.host->step(1);
        ASSERT_TRUE(stage.fading());
        EXPECT_FALSE(g_bAllowedExit);
        EXPECT_EQ(progress()->m_iCurStory, 1);
        // The transition is itself the running scene, so a second scene change would put another
        // pointer here.
        Scene* fade = Director::getInstance()->getRunningScene();
        // During the fade neither the key nor the buttons start a second change.
        stage.host->pressBack();
        stage.tap(460, 70);
        stage.tap(270, 507);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), fade);
        stage.host->step(62);
        EXPECT_NE(stage.find<StartLayer>(), nullptr);
    }
}

TEST(StorySelect, TheStoryButtonsAreReleasedWithTheScreen) {
    SelectStage stage(seltest::sixStories(6, {}), kLevels);
    RoomLayer* room = stage.open<RoomLayer>(RoomLayer::scene());
    ASSERT_NE(room, nullptr);
    MenuItem* item = room->getStoryItems()[0];
    // The extra reference keeps the button alive after its screen is gone, so that its count can
    // still be read. Exactly 1 then means that this test is the last owner.
    item->retain();
    stage.host->runScene(Scene::create());
    stage.host->step(2);
    EXPECT_EQ(item->getReferenceCount(), 1u) << "the screen kept its list of buttons";
    // Gives back the reference taken above, the last one, which frees the button.
    item->release();
}

TEST(StorySelect, TheWalkFromAStoryThroughItsLevelsIntoPlayAndBack) {
    SelectStage stage(seltest::sixStories(2, {}), seltest::levelConfig({"2", "0"}));
    RoomLayer* room = stage.open<RoomLayer>(RoomLayer::scene());
    ASSERT_NE(room, nullptr);
    stage.swipe(400, 600, -100);  // on to story 2, open
    // One page takes 540 / 1600 s, about 21 frames, so 40 are enough here.
    stage.host->step(40);
    stage.tap(270, 507);
    ASSERT_TRUE(stage.fading());
    EXPECT_EQ(progress()->m_iCurStory, 2);
    stage.host->step(62);
    LevelLayer* levels = stage.find<LevelLayer>();
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->getLevelItems()[0]->isEnabled());
    EXPECT_FALSE(levels->getLevelItems()[1]->isEnabled()) << "story 2 has only level 1 open";
    stage.host->pressBack();
    stage.host->step(62);
    // Looked up again after the scene change, because the earlier pointer belongs to the screen
    // that was left.
    room = stage.find<RoomLayer>();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getPage(), -1) << "back from the levels opens on the same story";
    stage.host->step(40);
    stage.tap(270, 507);
    stage.host->step(62);
    ASSERT_NE(stage.find<LevelLayer>(), nullptr);
    // This point is on the button of level 1, the only level open in story 2.
    stage.tap(122, 650);
    stage.host->step(62);
    EXPECT_NE(stage.find<GameLayer>(), nullptr);
    EXPECT_EQ(progress()->m_iCurLevel, 1);
    // Only the names are compared. Each visit must be reported once and in order, so the return to
    // the stories and the second visit to the levels count as entries of their own.
    std::vector<std::string> screens;
    for (const auto& e : stage.events) screens.push_back(e.second);
    EXPECT_EQ(screens, (std::vector<std::string>{"Room", "Level", "Room", "Level", "Game"}));
}
