// Level selection through real touches and keys: the grid as the level file
// holds it (open, locked, digits, stars held to what a button can show), the
// star total, a tap that enters the game once, back behind the scene-change gate.
#include "GameLayer.h"
#include "LevelLayer.h"
#include "RoomLayer.h"
#include "SkyBackground.h"
#include "test_story_select_stage.h"
#include "engine/LabelAtlas.h"
#include "engine/MenuItem.h"

using namespace engine;
using seltest::SelectStage;

namespace {

// The screens and the tests share this one manager, so a level or story written through it is what
// the next screen reads.
XmlManager* progress() { return XmlManager::shareXmlManager(); }

// Both tag bounds are inclusive and only direct children count; passing the same tag twice counts
// the nodes carrying that single tag.
int countChildren(Node* node, int tagFrom, int tagTo) {
    int n = 0;
    for (Node* c : node->getChildren()) n += c->getTag() >= tagFrom && c->getTag() <= tagTo;
    return n;
}

}  // namespace

TEST(LevelSelect, TheGridShowsOpenLevelsWithDigitsAndStarsAndLocksTheRest) {
    // Twelve open levels; a damaged entry ("7") must not draw more than three stars.
    std::vector<std::string> texts = {"3", "2", "1", "0", "7", "3", "3", "3", "3", "3", "3", "3"};
    // Only the twelve listed levels have an entry, so 13 to 25 must come out locked.
    SelectStage stage(seltest::sixStories(6, {}), seltest::levelConfig(texts));
    LevelLayer* layer = stage.open<LevelLayer>(LevelLayer::scene());
    ASSERT_NE(layer, nullptr);
    const std::vector<MenuItem*>& items = layer->getLevelItems();
    ASSERT_EQ(items.size(), 25u);
    struct Case {
        int level;
        bool open;
        int digits, stars;
    } cases[] = {{1, true, 1, 3}, {2, true, 1, 2}, {4, true, 1, 0}, {5, true, 1, 0},
                 {12, true, 2, 3}, {13, false, 0, 0}, {25, false, 0, 0}};
    // Level 5 holds the damaged "7" and is expected to stay open with no stars at all, not with
    // three. Level 4, with "0", looks the same, so a star count of zero does not mean locked.
    for (const Case& c : cases) {
        MenuItem* item = items[c.level - 1];
        EXPECT_EQ(item->isEnabled(), c.open) << "level " << c.level;
        // The range spans ten tags, wider than a button needs, so a surplus digit or star is
        // counted and fails the comparison.
        EXPECT_EQ(countChildren(item, LevelLayer::kDigitTagBase, LevelLayer::kDigitTagBase + 9), c.digits) << c.level;
        EXPECT_EQ(countChildren(item, LevelLayer::kStarTagBase, LevelLayer::kStarTagBase + 9), c.stars) << c.level;
        auto* sprite = static_cast<MenuItemSprite*>(item);
        EXPECT_EQ(sprite->getDisabledImage()->isVisible(), !c.open) << "Lock.png on level " << c.level;
    }
    // Level 12: digit 1 at (19, 60), digit 2 at (47, 60), stars at x 4, 20, 36; row 3, column 2.
    MenuItem* twelve = items[11];
    // Index 11 is 2 * 5 + 1, the second button of the third row. The taps in the later tests use x
    // 122, 196 and 270 for the first three columns, 74 apart.
    EXPECT_FLOAT_EQ(twelve->getPositionX(), 196.f);
    EXPECT_FLOAT_EQ(twelve->getPositionY(), 460.f);
    EXPECT_FLOAT_EQ(twelve->getChildByTag(LevelLayer::kDigitTagBase)->getPositionX(), 19.f);
    EXPECT_FLOAT_EQ(twelve->getChildByTag(LevelLayer::kDigitTagBase + 1)->getPositionX(), 47.f);
    EXPECT_FLOAT_EQ(twelve->getChildByTag(LevelLayer::kStarTagBase + 2)->getPositionX(), 36.f);
    auto* total = dynamic_cast<LabelAtlas*>(layer->getStarTotal());
    ASSERT_NE(total, nullptr);
    // The label is compared with the manager's own total, so this checks the display and not the
    // sum.
    EXPECT_EQ(total->getString(), std::to_string(progress()->m_iStoryStars));
    EXPECT_EQ(stage.events.back(), std::make_pair(3, std::string("Level")));
}

TEST(LevelSelect, ALockedLevelRefusesAndAnOpenOneEntersTheGameOnce) {
    // Two entries open levels 1 and 2; the "0" of level 2 is enough to open it.
    SelectStage stage(seltest::sixStories(6, {}), seltest::levelConfig({"1", "0"}));
    LevelLayer* layer = stage.open<LevelLayer>(LevelLayer::scene());
    ASSERT_NE(layer, nullptr);
    stage.tap(270, 650);  // level 3: locked
    stage.host->step(5);
    EXPECT_FALSE(stage.fading());
    EXPECT_EQ(progress()->m_iCurLevel, 1);

    stage.tap(196, 650);  // level 2
    ASSERT_TRUE(stage.fading());
    EXPECT_EQ(progress()->m_iCurLevel, 2);
    // Kept to compare by pointer: a second scene change would put another scene in its place.
    Scene* fade = Director::getInstance()->getRunningScene();
    // A second tap and the back key during the fade change nothing.
    stage.tap(122, 650);
    stage.host->pressBack();
    stage.host->step(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), fade);
    EXPECT_EQ(progress()->m_iCurLevel, 2);
    stage.host->step(62);
    EXPECT_NE(stage.find<GameLayer>(), nullptr);
    EXPECT_TRUE(g_bAllowedExit);
}

TEST(LevelSelect, BackLeadsToStorySelectionButNotWhileTheEnteringFadeRuns) {
    SelectStage stage(seltest::sixStories(6, {}), seltest::levelConfig({"0"}));
    stage.host->runScene(Scene::create());
    stage.host->step(1);
    // Entered as the screens do: the previous one closed the gate and fades over.
    g_bAllowedExit = false;
    stage.host->runScene(TransitionFade::create(1.f, LevelLayer::scene()));
    // Twenty frames are about a third of the one-second fade, so the key and the button both
    // arrive while the gate is closed.
    stage.host->step(20);
    stage.host->pressBack();
    stage.tap(460, 70);
    stage.host->step(50);
    LevelLayer* layer = stage.find<LevelLayer>();
    ASSERT_NE(layer, nullptr) << "back during the fade must be ignored";
    EXPECT_TRUE(g_bAllowedExit);
    progress()->m_iCurStory = 3;
    // The same tap that was ignored during the fade now works, which shows that the gate stopped
    // it and not a missed button.
    stage.tap(460, 70);
    ASSERT_TRUE(stage.fading());
    stage.host->step(62);
    EXPECT_NE(stage.find<RoomLayer>(), nullptr);
    EXPECT_EQ(progress()->m_iCurStory, 3) << "back keeps the current story";
}

TEST(LevelSelect, WithoutALevelFileEveryLevelIsLockedAndTheTotalIsZero) {
    // The text breaks off inside an attribute, so it is not well-formed XML and yields no level
    // entries.
    SelectStage stage(seltest::sixStories(6, {}), "<Levels><Story id=");
    LevelLayer* layer = stage.open<LevelLayer>(LevelLayer::scene());
    ASSERT_NE(layer, nullptr);
    for (MenuItem* item : layer->getLevelItems()) EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(static_cast<LabelAtlas*>(layer->getStarTotal())->getString(), "0");
    stage.tap(122, 650);
    EXPECT_FALSE(stage.fading());
}

TEST(LevelSelect, AMeteorCrossesTheSkyEveryThreeSeconds) {
    SelectStage stage(seltest::sixStories(6, {}), seltest::levelConfig({"0"}));
    LevelLayer* layer = stage.open<LevelLayer>(LevelLayer::scene());
    ASSERT_NE(layer, nullptr);
    SkyBackground* sky = nullptr;
    // The assignment runs on each pass, so the pointer ends up null if no child matches.
    for (Node* c : layer->getChildByTag(LevelLayer::kBgLayerTag)->getChildren())
        if ((sky = dynamic_cast<SkyBackground*>(c))) break;
    ASSERT_NE(sky, nullptr);
    // At 60 frames a second this is about 2.8 s, just short of the first meteor; the 15 frames
    // below carry it past 3 s.
    stage.host->step(170);
    EXPECT_EQ(countChildren(sky, LevelLayer::kMeteorTag, LevelLayer::kMeteorTag), 0);
    stage.host->step(15);
    EXPECT_EQ(countChildren(sky, LevelLayer::kMeteorTag, LevelLayer::kMeteorTag), 1);
    Node* meteor = sky->getChildByTag(LevelLayer::kMeteorTag);
    EXPECT_LE(meteor->getPositionX(), 739.f);
    EXPECT_GE(meteor->getPositionY(), 700.f);
    // A flight is at most about 5.9 s: by then the first has gone and others came.
    stage.host->step(600);
    // With starts 3 s apart and flights under 6 s, the first meteor is gone before the third
    // starts, so at most two overlap.
    EXPECT_LE(countChildren(sky, LevelLayer::kMeteorTag, LevelLayer::kMeteorTag), 2);
    EXPECT_GE(countChildren(sky, LevelLayer::kMeteorTag, LevelLayer::kMeteorTag), 1);
}

TEST(LevelSelect, TheLevelButtonsAreReleasedWithTheScreen) {
    SelectStage stage(seltest::sixStories(6, {}), seltest::levelConfig({"0"}));
    LevelLayer* layer = stage.open<LevelLayer>(LevelLayer::scene());
    ASSERT_NE(layer, nullptr);
    MenuItem* item = layer->getLevelItems()[24];
    // This hold keeps the button alive after its screen goes, so its count can still be read; a
    // final count of one means that only the test holds it.
    item->retain();
    stage.host->runScene(Scene::create());
    stage.host->step(2);
    EXPECT_EQ(item->getReferenceCount(), 1u);
    item->release();
}
