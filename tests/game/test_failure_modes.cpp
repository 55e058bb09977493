// Faults bubble shooters are known for, played through real shots: a win paid
// twice when the board clears while bubbles still fall or a shot still flies; a
// board that behaves differently with the sound off; and shots that pass through
// bubbles when frames are long (1/20 s, the longest step the director takes).
#include "game_harness.h"
#include <box2d/box2d.h>
#include "VictoryDialog.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"

using gametest::GameRun;
using gametest::stepUntil;
using engine::Vec2;

namespace {

int victoryDialogs(gametest::TestLayer* layer) {
    int n = 0;
    for (engine::Node* child : layer->getChildren())
        if (dynamic_cast<VictoryDialog*>(child)) ++n;
    return n;
}

int bodiesOfType(gametest::TestLayer* layer, b2BodyType type) {
    int n = 0;
    for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == type) ++n;
    return n;
}
int kinematicBodies(gametest::TestLayer* layer) { return bodiesOfType(layer, b2_kinematicBody); }
int dynamicBodies(gametest::TestLayer* layer) { return bodiesOfType(layer, b2_dynamicBody); }

int effectsPlayed(const char* name) {
    engine::NullAudioBackend* audio = engine::AudioEngine::getInstance()->getNullBackend();
    return audio ? audio->countOf("playEffect", name) : -1;
}

// Every cell code of the board, row by row, so two runs compare in one string.
std::string boardCodes(gametest::TestLayer* layer) {
    std::string s;
    for (int r = 0; r < 60; ++r) {
        for (int c = 0; c < 9; ++c) {
            for (int code : layer->bubbleAt(r, c).vecFlag) s += std::to_string(code) + ",";
            s += "|";
        }
        s += "\n";
    }
    return s;
}

}  // namespace

// The winning shot drops two bubbles (fail_clear_falling) or is followed at
// once by a second touch that would fire again: the board is clear while
// something still moves, and the win must come once, after everything stopped.
TEST(FailureModes, ABoardClearedWhileBubblesFallOrAShotFliesPaysTheWinOnce) {
    struct Case {
        const char* name;
        const char* level;
        bool secondShot;
        bool fallers;  // bubbles still fall when the board is clear
    };
    const Case cases[] = {
        {"bubbles still falling", "fail_clear_falling.xml", false, true},
        {"a second shot fired at the landing", "flow_win.xml", true, false},
        {"both", "fail_clear_falling.xml", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run(c.level, 2);  // candidate 2 % n: colour 1 on both boards
        bool stored = XmlManager::shareXmlManager()->SetLevelInfo();  // as level selection does
        run.waitForPlay();
        ASSERT_EQ(run.layer->getReadySprite()->getSpriteFlag(), 1) << "the fixture wants a shot of colour 1";
        const int coinsBefore = g_iCoin, shotsBefore = run.layer->getCanShootNum();
        Vec2 aim = run.aimAt(2, 3);
        ASSERT_TRUE(run.fireUntilLanding(aim));
        if (c.secondShot) {
            // The launcher is free again the moment the removal is queued: a tap
            // before the next frame fires in the frame that clears the board.
            run.host->touchDown(270.f, 900.f);
            run.host->touchUp(270.f, 900.f);
        }
        bool sawClearWhileMoving = false;
        int shotsAtWin = -1;
        int frames = stepUntil(run, [&] {
            bool moving = dynamicBodies(run.layer) > 0;
            if (moving && kinematicBodies(run.layer) <= 9) sawClearWhileMoving = true;
            if (run.layer->isVictory() && shotsAtWin < 0) shotsAtWin = run.layer->getCanShootNum();
            if (run.layer->isVictory()) {
                EXPECT_FALSE(moving) << "won while something still moved";
            }
            return run.layer->getStarsEarned() >= 0;
        }, 900);
        ASSERT_GE(frames, 0) << "the victory dialog never came; dynamic bodies " << dynamicBodies(run.layer)
                             << ", kinematic " << kinematicBodies(run.layer) << ", shot "
                             << (run.layer->getShootSprite() ? run.layer->getShootSprite()->getPosition().y : -1.f)
                             << ", victory " << run.layer->isVictory() << "\n" << run.layer->dumpState();
        EXPECT_EQ(sawClearWhileMoving, c.fallers);
        // The tap after the last landing fires nothing: a shot into the bare
        // ceiling would hang a bubble there with touches already off for the win.
        EXPECT_EQ(shotsAtWin, shotsBefore - 1) << "one shot only";
        // Touches keep coming over the dialog for five more seconds.
        for (int i = 0; i < 10; ++i) {
            run.host->touchDown(30.f, 880.f);  // beside the dialog's buttons, even while it slides in
            run.host->step(15);
            run.host->touchUp(30.f, 880.f);
            run.host->step(15);
        }
        EXPECT_EQ(victoryDialogs(run.layer), 1);
        EXPECT_EQ(effectsPlayed("music/effect/Win.mp3"), 1) << "the victory show ran more than once";
        int stars = run.layer->getStarsEarned();
        EXPECT_EQ(run.layer->getCoinsEarned(), stored && stars > 0 ? stars * 50 : 0);
        EXPECT_EQ(g_iCoin - coinsBefore, run.layer->getCoinsEarned()) << "coins paid once, for the gain";
        std::string dump = run.layer->dumpState();
        size_t first = dump.find("{\"name\":\"victory\"");
        ASSERT_NE(first, std::string::npos) << dump;
        EXPECT_EQ(dump.find("{\"name\":\"victory\"", first + 1), std::string::npos) << "two victories: " << dump;
    }
}

// The same shots, the back key's pause and resume, and props that loop their
// sound (time stop, recovery) with the sound on and with both switches off:
// the two runs must end in the same state, to the scene times of the events.
TEST(FailureModes, TheSameInputWithAndWithoutSoundEndsInTheSameDump) {
    auto play = [](bool sound) {
        GameRun run("game_typical.xml", 7, 1, [sound] {
            g_bAllowedMusic = sound;
            g_bAllowedVoice = sound;
        });
        run.waitForPlay();
        const Vec2 aims[] = {{120.f, 700.f}, {400.f, 650.f}, {30.f, 500.f}, {270.f, 800.f}, {510.f, 420.f}};
        for (int i = 0; i < 5; ++i) {
            run.fire(aims[i].x, aims[i].y);
            if (i == 1) {
                run.host->pressBack();
                run.host->step(90);
                // The pause dialog's continue button (a second back would leave the level).
                run.host->touchDown(270.f, 510.f);
                run.host->step(1);
                run.host->touchUp(270.f, 510.f);
            }
            run.host->step(20);
        }
        run.host->step(600);
        std::string dump = run.layer->dumpState();
        return dump;
    };
    std::string on = play(true), off = play(false);
    EXPECT_NE(on.find("\"name\":\"resume\""), std::string::npos) << on;
    EXPECT_EQ(on, off);
}

// Five aims (straight, steep, off either wall, flat into the side of the
// board) fired at the same moments of play, at 1/60 s a frame and at 1/40,
// 1/30 and 1/20 s: after every shot the board holds the same cells.
TEST(FailureModes, ShotsLandInTheSameCellsAtOneTwentiethAsAtOneSixtiethOfASecond) {
    auto play = [](float interval) {
        GameRun run("game_typical.xml", 1);
        run.host->setFrameInterval(interval);
        std::vector<std::string> boards;
        run.waitForPlay();
        const Vec2 aims[] = {{270.f, 900.f}, {60.f, 600.f}, {500.f, 700.f}, {20.f, 300.f}, {530.f, 260.f}};
        for (const Vec2& aim : aims) {
            // The touch comes at the same scene time in both runs.
            float at = run.layer->getSceneTime() + 0.5f;
            stepUntil(run, [&] { return run.layer->getSceneTime() >= at; }, 200);
            EXPECT_TRUE(run.fire(aim.x, aim.y, 240));
            boards.push_back(boardCodes(run.layer));
        }
        return boards;
    };
    std::vector<std::string> fine = play(1.f / 60.f);
    for (float interval : {1.f / 40.f, 1.f / 30.f, 1.f / 20.f}) {
        std::vector<std::string> coarse = play(interval);
        ASSERT_EQ(fine.size(), coarse.size());
        for (size_t i = 0; i < fine.size(); ++i)
            EXPECT_EQ(fine[i], coarse[i]) << "after shot " << i + 1 << " at 1/" << 1.f / interval << " s";
    }
}
