// The gameplay scene as its set-up leaves it: the walls and every board body
// with its fixture, the HUD pieces at their tags and places, the start sequence
// on its timeline, and the hop of a falling bubble.
#include "game_harness.h"
#include <box2d/box2d.h>
#include "BubbleSprite.h"
#include "GameContactFilter.h"
#include "GameProgress.h"
#include "AppDelegate.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

using gametest::GameRun;
using engine::Vec2;

namespace {
// Box2D keeps user data as a plain integer, so the cast is right only for bodies that store a
// BubbleSprite there. A body without user data gives null.
BubbleSprite* spriteOf(b2Body* body) {
    return reinterpret_cast<BubbleSprite*>(body->GetUserData().pointer);
}

// Kinematic bodies are the board cells and the ceiling; walls are static, and shots and falling
// bubbles are dynamic. With checkVelocity false, vy is ignored and all of them count.
int countKinematic(b2World* world, float vy, bool checkVelocity) {
    int n = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_kinematicBody) continue;
        if (checkVelocity && std::fabs(b->GetLinearVelocity().y - vy) > 1e-6f) continue;
        ++n;
    }
    return n;
}
}  // namespace

// Goes from the physics world back to the grid: each body is sorted by type, matched to its cell
// through its sprite, and compared with what that cell holds. Two levels are used so that both
// coloured and special cells occur. Box2D works in metres, at 32 px each.
TEST(GameSetup, WallsAndBoardBodiesCarryTheirFixtures) {
    for (const char* level : {"game_match.xml", "game_specials.xml"}) {
        GameRun run(level, 1);
        b2World* world = run.layer->getWorld();
        ASSERT_TRUE(world != nullptr);
        EXPECT_FLOAT_EQ(world->GetGravity().y, -50.f);
        EXPECT_TRUE(world->GetAllowSleeping());
        EXPECT_TRUE(world->GetContinuousPhysics());

        int cells = 0, walls = 0, anchors = 0;
        // The ceiling stands one row above the highest row of the level, so its bodies are
        // recognised by row and not by type.
        const int anchorRow = run.layer->getMaxRow() + 1;
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            if (body->GetType() == b2_staticBody) {
                // Two edges at x 10 and x 530 from the bottom to four screens up.
                for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++walls) {
                    ASSERT_EQ(f->GetType(), b2Shape::e_edge);
                    const b2EdgeShape* e = static_cast<const b2EdgeShape*>(f->GetShape());
                    float x = e->m_vertex1.x * 32.f;
                    EXPECT_TRUE(std::fabs(x - 10.f) < 1e-3f || std::fabs(x - 530.f) < 1e-3f) << x;
                    EXPECT_FLOAT_EQ(e->m_vertex2.x, e->m_vertex1.x);
                    // The order of the two ends does not matter for an edge, so the lower and
                    // upper one are sorted out first. 3840 px is four times the screen height of
                    // 960.
                    float lo = std::min(e->m_vertex1.y, e->m_vertex2.y) * 32.f;
                    float hi = std::max(e->m_vertex1.y, e->m_vertex2.y) * 32.f;
                    EXPECT_FLOAT_EQ(lo, 0.f);
                    EXPECT_FLOAT_EQ(hi, 3840.f);
                    EXPECT_EQ(f->GetFilterData().groupIndex, GROUP_WALL);
                    EXPECT_EQ(f->GetFilterData().categoryBits, 1);
                    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
                    EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
                }
                continue;
            }
            ASSERT_EQ(body->GetType(), b2_kinematicBody) << level << ": nothing flies at set-up";
            EXPECT_FLOAT_EQ(body->GetLinearVelocity().LengthSquared(), 0.f) << "at rest until play begins";
            BubbleSprite* sprite = spriteOf(body);
            ASSERT_TRUE(sprite != nullptr);
            // Find the cell whose sprite the body moves.
            int row = -1, col = -1;
            // A body knows its sprite but not its row and column, so the grid is searched; the row
            // < 0 condition ends the outer loop after a hit.
            for (int r = 0; r < BOARD_ROWS && row < 0; ++r)
                for (int c = 0; c < BOARD_COLS; ++c)
                    if (run.layer->spriteAt(r, c) == sprite) { row = r; col = c; break; }
            ASSERT_GE(row, 0) << "every body moves a sprite of the grid";
            Vec2 centre = run.layer->calcCircleCenter(row, col);
            EXPECT_NEAR(body->GetPosition().x * 32.f, centre.x, 1e-3);
            EXPECT_NEAR(body->GetPosition().y * 32.f, centre.y, 1e-3);
            EXPECT_EQ(sprite->getPosition(), centre);
            EXPECT_EQ(sprite->getZOrder(), 0);

            const b2Fixture* f = body->GetFixtureList();
            // Exactly one fixture is required, since the checks below look only at the first in
            // the list.
            ASSERT_TRUE(f != nullptr && f->GetNext() == nullptr);
            // 0.859375 m x 32 is 27.5 px, the radius of a bubble on the board.
            EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.859375f);
            EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
            EXPECT_FLOAT_EQ(f->GetRestitution(), 0.f);
            EXPECT_FLOAT_EQ(f->GetDensity(), 0.1f);
            EXPECT_EQ(f->GetFilterData().categoryBits, 1);
            EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
            const std::vector<int>& codes = run.layer->bubbleAt(row, col).vecFlag;
            // A coloured bubble has at least two codes, its colour and CELL_SHELL. Specials and
            // the ceiling have one, so the number of codes decides the collision group.
            int group = codes.size() >= 2 ? GROUP_BOARD_BUBBLE : GROUP_BOARD_SPECIAL;
            EXPECT_EQ(f->GetFilterData().groupIndex, group) << row << "," << col;
            if (row == anchorRow) {
                ++anchors;
                EXPECT_EQ(codes, (std::vector<int>{CELL_ANCHOR}));
                EXPECT_TRUE(sprite->getChildren().empty()) << "the ceiling is never drawn";
            } else {
                ++cells;
            }
        }
        EXPECT_EQ(walls, 2) << level;
        EXPECT_EQ(anchors, 9) << level;
        // The highest row and the ceiling are counted apart, so game_match.xml has 26 + 9 = 35
        // kinematic bodies, the number the tests below start from.
        EXPECT_EQ(cells, std::string(level) == "game_match.xml" ? 26 : 4) << level;
    }
}

TEST(GameSetup, HudPiecesSitAtTheirTagsAndPlaces) {
    GameRun run("game_match.xml", 1);
    gametest::TestLayer* layer = run.layer;

    // The red line lies at y 230, the same height from which a release fires. It exists from
    // set-up on but stays hidden.
    engine::Node* red = layer->getChildByTag(29);
    ASSERT_TRUE(red != nullptr);
    EXPECT_EQ(red->getPosition(), Vec2(270, 230));
    EXPECT_FALSE(red->isVisible());
    EXPECT_NEAR(red->boundingBox().size.width, 540.f, 1e-2);
    EXPECT_NEAR(red->boundingBox().size.height, 5.f, 1e-2);

    // The cast gives null both for a missing child and for one of another type, so the next check
    // covers the two.
    GameProgress* bar = dynamic_cast<GameProgress*>(layer->getChildByTag(7));
    ASSERT_TRUE(bar != nullptr);
    EXPECT_EQ(bar, layer->getGameProgress());
    EXPECT_EQ(bar->getPosition(), Vec2(390, 925));
    EXPECT_EQ(bar->getZOrder(), 3);

    engine::Node* combo = layer->getChildByTag(10);
    ASSERT_TRUE(combo != nullptr);
    EXPECT_EQ(combo->getPosition(), Vec2(200, 200));
    EXPECT_EQ(combo->getZOrder(), 100);

    ASSERT_TRUE(layer->getAimLine() != nullptr);
    EXPECT_FALSE(layer->getAimLine()->isVisible());
    ASSERT_TRUE(layer->getHighLine() != nullptr);
    // Row 4 is the top row of this level, so its centre plus one radius of 27.5 px is the upper
    // edge of the highest bubbles.
    EXPECT_FLOAT_EQ(layer->getHighLine()->getPositionY(), layer->calcCircleCenter(4, 0).y + 27.5f)
        << "5 px higher only from the first frame of play on";
    EXPECT_FALSE(layer->isGameRunning());
}

// Walks the start sequence at 60 frames a second; the steps add up, so the checks fall at frames
// 54, 66, 126, 156 and 168. Each sits a little off a change, so that one frame more or less does
// not upset it.
TEST(GameSetup, ReadyThenBoardMovesThenGoThenPlay) {
    GameRun run("game_match.xml", 1);
    gametest::TestLayer* layer = run.layer;
    const int bodies = countKinematic(layer->getWorld(), 0.f, false);
    ASSERT_EQ(bodies, 35);

    run.host->step(54);  // 0.9 s
    EXPECT_EQ(layer->getChildByTag(3), nullptr);
    // Compares with the full count, ceiling included, since a single body that moved early would
    // tear the board apart.
    EXPECT_EQ(countKinematic(layer->getWorld(), 0.f, true), bodies) << "the board rests before the ready sign";

    run.host->step(12);  // 1.1 s: the ready sign grows and the board descends at 0.25 m/s
    engine::Node* ready = layer->getChildByTag(3);
    ASSERT_TRUE(ready != nullptr);
    EXPECT_EQ(ready->getPosition(), Vec2(270, 480));
    EXPECT_EQ(ready->getZOrder(), 4);
    // -0.25 m/s is 8 px a second. All 35 bodies need the same speed, or the rows would drift away
    // from each other and from the ceiling.
    EXPECT_EQ(countKinematic(layer->getWorld(), -0.25f, true), bodies);
    EXPECT_FALSE(layer->isGameRunning());

    run.host->step(60);  // 2.1 s: the ready sign has gone, the go sign shows
    EXPECT_EQ(layer->getChildByTag(3), nullptr);
    engine::Node* go = layer->getChildByTag(4);
    ASSERT_TRUE(go != nullptr);
    EXPECT_EQ(go->getPosition(), Vec2(270, 480));
    EXPECT_EQ(go->getZOrder(), 4);

    run.host->step(30);  // 2.6 s: still growing
    EXPECT_FALSE(layer->isGameRunning());
    run.host->step(12);  // 2.8 s: play runs and the go sign is gone
    EXPECT_TRUE(layer->isGameRunning());
    EXPECT_EQ(layer->getChildByTag(4), nullptr);
}

TEST(GameSetup, FallingBubbleHopsThenDropsOffAndScores) {
    GameRun run("game_match.xml", 7);  // every rand() is 7: x = +2, y = 17 m/s
    run.waitForPlay();
    gametest::TestLayer* layer = run.layer;
    const int scoreBefore = layer->getScoreNum();
    // Called directly, without a match, so the cell on the board keeps its own body; that is why
    // 35 kinematic bodies are still expected at the end.
    layer->createSpriteBody(3, 4, {4, 9});
    b2Body* faller = nullptr;
    // Nothing has been fired, so the only dynamic body in the world is the one just made.
    for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) faller = b;
    ASSERT_TRUE(faller != nullptr);
    EXPECT_NEAR(faller->GetLinearVelocity().x, 2.f, 1e-4);
    EXPECT_NEAR(faller->GetLinearVelocity().y, 17.f, 1e-4);
    // With full gravity of 50 m/s² a start at 17 m/s rises 17 x 17 / 100 = 2.89 m, about 92 px,
    // before the bubble turns and falls.
    EXPECT_FLOAT_EQ(faller->GetGravityScale(), 1.f);
    Vec2 centre = layer->calcCircleCenter(3, 4);
    EXPECT_NEAR(faller->GetPosition().x * 32.f, centre.x, 1e-3);
    EXPECT_NEAR(faller->GetPosition().y * 32.f, centre.y, 1e-3);
    const b2Fixture* f = faller->GetFixtureList();
    ASSERT_TRUE(f != nullptr);
    // 0.75 m is 24 px, smaller than the 27.5 px of a board bubble.
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.75f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 1.f);
    EXPECT_FLOAT_EQ(f->GetDensity(), 1.f);
    EXPECT_EQ(f->GetFilterData().groupIndex, GROUP_FALLING);
    BubbleSprite* sprite = spriteOf(faller);
    ASSERT_TRUE(sprite != nullptr);
    EXPECT_EQ(sprite->getParent(), layer);
    EXPECT_EQ(sprite->getZOrder(), 2);

    // It rises, passes the board without touching it and leaves below y 30.
    for (int i = 0; i < 240 && layer->existDynamicBody(); ++i) run.host->step(1);
    EXPECT_FALSE(layer->existDynamicBody());
    EXPECT_GT(layer->getScoreNum(), scoreBefore) << "a bubble that leaves the screen scores";
    EXPECT_EQ(countKinematic(layer->getWorld(), 0.f, false), 35) << "the board kept all its bodies";
}

namespace {
// The gameplay scene with a few switches the rules would flip, so that the
// frame cycle and the back key can be seen in states the later steps reach.
class ProbeLayer : public gametest::TestLayer {
public:
    // A layer whose init() fails is deleted here and null is returned. Otherwise it is
    // autoreleased, so the caller has to add it to a scene to keep it.
    static ProbeLayer* make() {
        ProbeLayer* layer = new ProbeLayer();
        if (layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    // Sets the flag alone, without the steps that normally lead to a win, so the test sees just
    // what the frame cycle makes of it.
    void markVictory() { m_bIsVictory = 1; }
    void markPaused() { m_bPaused = true; }

protected:
    ProbeLayer() : TestLayer(e_GamePattern_Story) {}
};

// Swaps the harness's scene for one with the probe. The GameRun must exist first, as it chooses
// the level; run.layer is then pointed at the probe so that waitForPlay() and the other helpers
// follow the new layer and not the replaced one.
ProbeLayer* runProbe(GameRun& run) {
    ProbeLayer* probe = ProbeLayer::make();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(probe);
    run.host->runScene(scene);
    run.layer = probe;
    return probe;
}
}  // namespace

TEST(GameSetup, AfterTheOutcomeOnlyTheHudAndTheWorldGoOn) {
    GameRun run("game_match.xml", 1);
    ProbeLayer* probe = runProbe(run);
    run.waitForPlay();
    run.host->step(10);
    BubbleSprite* sprite = probe->spriteAt(2, 0);
    ASSERT_TRUE(sprite != nullptr);
    b2Body* body = nullptr;
    for (b2Body* b = probe->getWorld()->GetBodyList(); b; b = b->GetNext())
        if (spriteOf(b) == sprite) body = b;
    ASSERT_TRUE(body != nullptr);
    // One frame behind at most: the world steps after the sprites moved.
    EXPECT_NEAR(sprite->getPositionY(), body->GetPosition().y * 32.f, 0.14f) << "sprites follow their bodies";
    // Taken before the flag is set, so that anything still moving afterwards shows as a
    // difference.
    const float spriteY = sprite->getPositionY(), bodyY = body->GetPosition().y, scroll = probe->getScrollOffset();

    probe->markVictory();
    // Changed only after the victory, so the label can show 1234 only if it is refreshed in that
    // state.
    probe->setScoreNum(1234);
    // A touch and release at y 700 would fire during play, so the missing shot is due to the
    // outcome and not to the aim.
    run.host->touchDown(270, 700);
    run.host->step(1);
    run.host->touchUp(270, 700);
    run.host->step(30);
    EXPECT_EQ(probe->getShootSprite(), nullptr) << "no firing once the level is decided";
    EXPECT_FLOAT_EQ(sprite->getPositionY(), spriteY) << "board sprites stay";
    EXPECT_FLOAT_EQ(probe->getScrollOffset(), scroll);
    // The board bodies keep their downward speed, so the body sinks while its sprite, no longer
    // moved along, stays where it was.
    EXPECT_LT(body->GetPosition().y, bodyY) << "the world still steps";
    // The score label is found by its place on the screen. If no child stands there, the lambda
    // returns null, the cast passes it on and the check below fails.
    engine::LabelAtlas* score = dynamic_cast<engine::LabelAtlas*>(
        [&]() -> engine::Node* {
            for (engine::Node* n : probe->getChildren())
                if (n->getPosition() == Vec2(214, 925)) return n;
            return nullptr;
        }());
    ASSERT_TRUE(score != nullptr);
    EXPECT_EQ(score->getString(), "1234") << "the HUD numbers still refresh";
}

TEST(GameSetup, BackKeyWaitsForTheGateAndLeavesWhenPaused) {
    GameRun run("game_match.xml", 1);
    ProbeLayer* probe = runProbe(run);
    run.waitForPlay();
    // The null backend plays nothing but records each call in order, which lets the test read off
    // what the key did.
    engine::NullAudioBackend* audio = engine::AudioEngine::getInstance()->getNullBackend();
    ASSERT_TRUE(audio != nullptr);
    EXPECT_EQ(audio->currentMusic(), "music/Game_Back.ogg");
    probe->markPaused();

    g_bAllowedExit = false;
    // Drops the calls made while the scene started, so that whatever is recorded from here on
    // comes from the key.
    audio->clearCalls();
    probe->keyBackClicked();
    EXPECT_TRUE(audio->calls().empty()) << "a closed gate ignores the key";

    g_bAllowedExit = true;
    g_bAllowedMusic = false;
    probe->keyBackClicked();
    // Needed before the entries are read by index; later calls may follow the three that matter.
    ASSERT_GE(audio->calls().size(), 3u);
    EXPECT_EQ(audio->calls()[0].op, "stopMusic");
    EXPECT_EQ(audio->calls()[1].op, "playMusic");
    EXPECT_EQ(audio->calls()[1].name, "music/Music_Back.ogg");
    EXPECT_FALSE(audio->calls()[1].loop);
    // Even with music off the menu track is started first and paused right after, so the order of
    // the two calls matters.
    EXPECT_EQ(audio->calls()[2].op, "pauseMusic") << "music switched off";
    // Whether a level selection exists depends on the scene factories registered in this program,
    // so both outcomes are covered. With one, the gate must be held during the change; without
    // one, it must stay open or the key would be dead from then on.
    if (hasSceneFactory("level")) {
        EXPECT_FALSE(g_bAllowedExit) << "the fade to level selection holds the gate";
    } else {
        EXPECT_TRUE(g_bAllowedExit) << "nowhere to go: the gate stays usable";
        // Two frames give a scene change the chance to happen, so still finding the probe shows
        // that none was begun.
        run.host->step(2);
        EXPECT_EQ(GameLayer::findIn(engine::Director::getInstance()->getRunningScene()), probe);
    }
    // The switch is global and would otherwise stay off for the tests that follow.
    g_bAllowedMusic = true;
}
