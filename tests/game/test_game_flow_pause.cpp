// The start of a level and its pauses through real touches and keys: ready and
// go, the hint pictures, the idle wobble, the pause button and the back key,
// and a pause that holds the board and the shot in flight.
#include "game_harness.h"
#include <box2d/box2d.h>
#include "PauseDialog.h"
#include "StartLayer.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/TouchDispatcher.h"
#include "engine/Transition.h"

using gametest::GameRun;
using gametest::stepUntil;
using engine::Vec2;

namespace {
// The observer lambda captures this object's address, so an instance must stay where it was built,
// and the destructor clears the observer before that address goes stale. The tests declare it
// ahead of their GameRun: locals are destroyed in reverse order, so the observer is still valid
// while the run is torn down.
struct HostEvents {
    std::vector<std::string> texts;
    HostEvents() {
        StartLayer::setNotifyObserver([this](int, const std::string& text) { texts.push_back(text); });
    }
    ~HostEvents() { StartLayer::setNotifyObserver(nullptr); }
};

// Press and release are each followed by one step, so they fall in different frames. A tap
// therefore moves the game on by two frames, which counts wherever something is in motion.
void tap(GameRun& run, float x, float y) {
    run.host->touchDown(x, y);
    run.host->step(1);
    run.host->touchUp(x, y);
    run.host->step(1);
}

// Box2D puts new bodies at the head of the world's list, so this finds the most recently created
// body of the type, or nullptr when there is none.
b2Body* firstBody(gametest::TestLayer* layer, b2BodyType type) {
    for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == type) return b;
    return nullptr;
}
}  // namespace

// Times are measured in stepped frames at 60 per second: the ready sign is due near frame 60, the
// go sign near 120 and play near 162 (2.7 * 60). Each may be two frames off.
TEST(FlowStart, ReadyAtOneSecondGoAtTwoPlayAtAboutTwoPointSeven) {
    GameRun run("game_match.xml", 1);
    gametest::TestLayer* layer = run.layer;
    EXPECT_FALSE(layer->getPauseMenu()->isEnabled());
    int readyAt = stepUntil(run, [&] { return layer->getChildByTag(3) != nullptr; }, 200);
    // The back key while the signs show: play is not running, nothing opens.
    layer->keyBackClicked();
    EXPECT_FALSE(layer->isPaused());
    // stepUntil counts from its own call, so the earlier total is added to get frames since the
    // start: 60 + 60 gives 120, or 2.0 s.
    int goAt = readyAt + stepUntil(run, [&] { return layer->getChildByTag(4) != nullptr; }, 200);
    EXPECT_EQ(layer->getChildByTag(3), nullptr) << "the ready sign has gone by then";
    int playAt = goAt + stepUntil(run, [&] { return layer->isGameRunning(); }, 200);
    EXPECT_NEAR(readyAt / 60.f, 1.0f, 2.f / 60.f);
    EXPECT_NEAR(goAt / 60.f, 2.0f, 2.f / 60.f);
    EXPECT_NEAR(playAt / 60.f, 2.7f, 2.f / 60.f);
    EXPECT_EQ(layer->getChildByTag(4), nullptr);
    EXPECT_TRUE(layer->getPauseMenu()->isEnabled());
    EXPECT_TRUE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(layer));
}

TEST(FlowStart, HintPicturesOfTheFirstLevelsOfAStory) {
    // A null picture means that no hint may appear. The picture's name carries the story less one,
    // then the level: story 2, level 3 gives dialog_1_3.png. The row with the missing picture
    // would need dialog_1_1.png, which the loop takes out of the shared frame cache; it is the
    // last row, so no later row runs without that frame.
    struct Case { const char* name; int story, level; bool missingPicture; const char* picture; };
    const Case cases[] = {
        {"second story, level 3", 2, 3, false, "dialog_1_3.png"},
        {"second story, level 5", 2, 5, false, nullptr},
        {"first story, level 1", 1, 1, false, nullptr},
        {"third story, level 1", 3, 1, false, "dialog_2_1.png"},
        {"picture missing from the sheet", 2, 1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        GameRun run("game_match.xml", 1);
        gametest::TestLayer* layer = gametest::reopenLevel(run, c.story, c.level, "game_match.xml");
        // The frame goes after the level is opened but before the hint falls due, so the lookup
        // fails during play and has to end in a log line instead of a picture.
        if (c.missingPicture) engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("dialog_1_1.png");
        run.waitForPlay();
        const float started = layer->getSceneTime();
        // The limit of 420 frames is one second past the expected 6 s, so -1 means the hint stayed
        // away and not that the wait was too short.
        int shownAt = stepUntil(run, [&] { return layer->getChildByTag(42) != nullptr; }, 7 * 60);
        if (!c.picture) {
            EXPECT_EQ(shownAt, -1);
            if (c.missingPicture) {
                EXPECT_TRUE(log.contains("hint picture dialog_1_1.png missing"));
            }
            continue;
        }
        ASSERT_GE(shownAt, 0);
        EXPECT_NEAR(layer->getSceneTime() - started, 6.0f, 2.f / 60.f);
        engine::Node* back = layer->getChildByTag(42);
        EXPECT_EQ(back->getPosition(), Vec2(160, 182));
        ASSERT_EQ(back->getChildrenCount(), 1u);
        engine::Sprite* picture = dynamic_cast<engine::Sprite*>(back->getChildren()[0]);
        ASSERT_TRUE(picture != nullptr);
        EXPECT_TRUE(picture->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->findSpriteFrame(c.picture)));
        // A second request while it shows (the clean-up prop asks too) adds nothing.
        layer->displayTargetDialog(c.story - 1, c.level);
        // Counting the children by tag is what reveals a duplicate; getChildByTag would return one
        // node whether there were one or two.
        int hints = 0;
        for (engine::Node* child : layer->getChildren()) hints += child->getTag() == 42;
        EXPECT_EQ(hints, 1);
        // No frame has been stepped since the hint was found, so this count covers its whole life:
        // 0.5 + 5 + 0.5 s, or 360 frames, within a limit of 480.
        int goneAfter = stepUntil(run, [&] { return layer->getChildByTag(42) == nullptr; }, 8 * 60);
        EXPECT_NEAR(goneAfter / 60.f, 6.0f, 2.f / 60.f) << "0.5 s in, 5 s on, 0.5 s out";
    }
}

TEST(FlowStart, IdleWobbleEveryPointSevenSecondsOnlyForBubblesInShells) {
    // With every random number 1 the wobble looks at row min + 1 and column 1.
    GameRun run("game_match.xml", 1);
    run.waitForPlay();
    BubbleSprite* target = run.layer->spriteAt(3, 1);
    ASSERT_TRUE(target != nullptr);
    int frames = stepUntil(run, [&] { return target->m_bActionPlaying; }, 60);
    EXPECT_GE(frames, 0) << "the bubble in row 3, column 1 wobbles within 0.7 s";
    // Its wobble is 0.45 s; the next pick 0.7 s later starts it again.
    stepUntil(run, [&] { return !target->m_bActionPlaying; }, 60);
    int again = stepUntil(run, [&] { return target->m_bActionPlaying; }, 60);
    // The count starts when the wobble ends, not when it began, so only the rest of the interval
    // is left: 0.7 - 0.45 = 0.25 s, about 15 frames.
    EXPECT_NEAR(again / 60.f, 0.7f - 0.45f, 3.f / 60.f);
}

TEST(FlowPause, PauseButtonHoldsTheBoardAndTheShotAndResumeGivesThemBack) {
    HostEvents events;
    GameRun run("game_settle.xml", 1);
    run.waitForCrawl();
    gametest::TestLayer* layer = run.layer;
    // A shot on its way up, then the pause button.
    run.host->touchDown(270, 800);
    run.host->step(1);
    run.host->touchUp(270, 800);
    ASSERT_GE(stepUntil(run, [&] { return layer->getShootSprite() != nullptr; }, 60), 0);
    run.host->step(2);
    tap(run, 55, 920);
    ASSERT_TRUE(layer->isPaused());
    ASSERT_TRUE(layer->getShootSprite() != nullptr) << "paused before the shot arrived";
    EXPECT_EQ(events.texts.back(), "GamePause");
    PauseDialog* dialog = dynamic_cast<PauseDialog*>(layer->getChildByTag(5));
    ASSERT_TRUE(dialog != nullptr);
    // The resting height checked further down is 530, and 530 + 400 gives 930. The tolerance
    // leaves room for movement in the frame that tap steps after the release.
    EXPECT_NEAR(dialog->getPosition().y, 930.f, 2.f) << "it starts 400 above its resting place";
    EXPECT_EQ(dialog->getZOrder(), 5);
    EXPECT_TRUE(layer->getGrayLayer()->isVisible());
    EXPECT_FALSE(layer->getPauseMenu()->isEnabled());
    EXPECT_FALSE(layer->isGameRunning());

    const Vec2 shot = layer->getShootSprite()->getPosition();
    b2Body* shotBody = firstBody(layer, b2_dynamicBody);
    ASSERT_TRUE(shotBody != nullptr);
    // This must be a copy: GetPosition returns a reference into the body, and a reference kept
    // here would later be compared with itself and always match.
    const b2Vec2 shotAt = shotBody->GetPosition();
    b2Body* anchor = firstBody(layer, b2_kinematicBody);
    const float anchorY = anchor->GetPosition().y;
    const float scroll = layer->getScrollOffset();
    tap(run, 270, 700);  // the board hears no touches while paused
    // Two seconds pass with the board held, yet the dialog must still move in that time, since it
    // is expected at rest afterwards.
    run.host->step(120);
    EXPECT_EQ(layer->getShootSprite()->getPosition(), shot);
    EXPECT_EQ(shotBody->GetPosition(), shotAt) << "the shot's body waits too";
    EXPECT_FLOAT_EQ(anchor->GetPosition().y, anchorY);
    EXPECT_FLOAT_EQ(layer->getScrollOffset(), scroll);
    EXPECT_FALSE(layer->getAimLine()->isVisible());
    EXPECT_EQ(dialog->getPosition(), Vec2(270, 530)) << "it comes to rest 50 above the centre";

    // Continue (the dialog's button calls the scene's pause call-back).
    layer->pauseCallBack(nullptr);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_EQ(layer->getChildByTag(5), nullptr);
    EXPECT_EQ(events.texts.back(), "GameResume");
    // No step has run since the call-back, so the resume itself must have put the speed back on
    // the bodies.
    EXPECT_FLOAT_EQ(anchor->GetLinearVelocity().y, layer->getMoveSpeed());
    EXPECT_TRUE(layer->getPauseMenu()->isEnabled());
    ASSERT_GE(stepUntil(run, [&] { return layer->getShootSprite() == nullptr && layer->canShoot(); }, 120), 0)
        << "the shot flies on and lands";
    // Descending means a falling y, so the anchor must now be below the height noted during the
    // pause.
    EXPECT_LT(anchor->GetPosition().y, anchorY) << "the board descends again";
    run.host->step(60);
    EXPECT_FALSE(layer->getGrayLayer()->isVisible()) << "the dimming fades out";
    EXPECT_TRUE(run.fire(200, 700)) << "touches are back";
}

TEST(FlowPause, BackKeyPausesAndIsIgnoredWhileAFadeRuns) {
    HostEvents events;
    GameRun run("game_settle.xml", 1);
    run.waitForPlay();
    gametest::TestLayer* layer = run.layer;
    run.host->pressBack();
    run.host->step(1);
    ASSERT_TRUE(layer->isPaused());
    EXPECT_EQ(events.texts.back(), "GamePause");

    // The pause dialog's Return has started a fade away from this scene; even
    // with the gate left open the back key must not start a second change.
    engine::Scene* elsewhere = engine::Scene::create();
    run.host->runScene(engine::TransitionFade::create(1.0f, elsewhere));
    run.host->step(1);
    engine::NullAudioBackend* audio = engine::AudioEngine::getInstance()->getNullBackend();
    // Dropping the calls recorded so far leaves only those made by the back key below, so an empty
    // list proves that it did nothing audible.
    audio->clearCalls();
    // With this global set, it cannot be the closed gate that turns the key away; the running fade
    // has to be the reason.
    g_bAllowedExit = true;
    layer->keyBackClicked();
    EXPECT_TRUE(audio->calls().empty()) << "no music change, no scene change";
    EXPECT_TRUE(dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()));
    // 70 frames outlast the 1 s fade by ten, so the scene then running shows where the change
    // really led.
    run.host->step(70);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), elsewhere);
}
