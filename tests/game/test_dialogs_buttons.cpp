// The dialogs' scene-changing buttons through real taps: where Return, Replay
// and Next lead, the music of Return, and the scene-change gate that keeps a
// second press or the back key from starting a second change during the fade.
#include <gtest/gtest.h>
#include <functional>
#include "AppDelegate.h"
#include "FailureDialog.h"
#include "PauseDialog.h"
#include "VictoryDialog.h"
#include "test_dialogs_stage.h"
#include "engine/Log.h"
#include "engine/Transition.h"

using namespace engine;
using dialogtest::DialogStage;

namespace {

// Level selection stands in as a plain scene until the screens exist.
Scene*& levelScene() {
    // One variable shared by the scene source and the tests. It holds a bare pointer that keeps no
    // scene alive, so it is good for comparing with the running scene and nothing else.
    static Scene* s_scene = nullptr;
    return s_scene;
}

// With false, or for a name other than "level", the source answers null, which is how a missing
// screen looks to the dialogs. exists is captured by value because the source outlives this call.
void provideLevelSelection(bool exists) {
    AppDelegate::setSceneSource([exists](const std::string& name) -> Scene* {
        if (!exists || name != "level") return nullptr;
        levelScene() = Scene::create();
        return levelScene();
    });
    // Forgets the scene of an earlier case, so a match later on can only come from one requested
    // after this point.
    levelScene() = nullptr;
}

// The last two both end in a new gameplay scene; only the current level, 3 or 4, tells them apart.
enum Destination { LEVEL_SELECTION, SAME_LEVEL, NEXT_LEVEL };

struct ButtonCase {
    const char* name;
    // Functions and not ready objects: each dialog can only be made once its own stage stands, and
    // the button is looked up in that dialog.
    std::function<BaseDialog*()> make;
    std::function<MenuItem*(BaseDialog*)> button;
    Destination to;
};

std::vector<ButtonCase> buttonCases() {
    auto victory = [] { return VictoryDialog::create(5, 3, e_GamePattern_Story); };
    auto failure = [] { return FailureDialog::create(3, e_GamePattern_Story); };
    auto pause = [] { return PauseDialog::create(3, e_GamePattern_Story); };
    // The downcasts are unchecked. They hold because every row pairs a maker with the getter of
    // the same class; a mixed row would be undefined behaviour.
    auto v = [](BaseDialog* d) { return static_cast<VictoryDialog*>(d); };
    auto f = [](BaseDialog* d) { return static_cast<FailureDialog*>(d); };
    auto p = [](BaseDialog* d) { return static_cast<PauseDialog*>(d); };
    return {
        {"victory return", victory, [v](BaseDialog* d) { return v(d)->getReturnButton(); }, LEVEL_SELECTION},
        {"victory again", victory, [v](BaseDialog* d) { return v(d)->getAgainButton(); }, SAME_LEVEL},
        {"victory next", victory, [v](BaseDialog* d) { return v(d)->getNextButton(); }, NEXT_LEVEL},
        {"failure return", failure, [f](BaseDialog* d) { return f(d)->getReturnButton(); }, LEVEL_SELECTION},
        {"failure again", failure, [f](BaseDialog* d) { return f(d)->getAgainButton(); }, SAME_LEVEL},
        {"pause return", pause, [p](BaseDialog* d) { return p(d)->getReturnButton(); }, LEVEL_SELECTION},
        {"pause again", pause, [p](BaseDialog* d) { return p(d)->getAgainButton(); }, SAME_LEVEL},
    };
}

}  // namespace

TEST(DialogButtons, EachLeadsOnceToItsSceneThroughTheFade) {
    for (const ButtonCase& c : buttonCases()) {
        // A new stage for each row, since the button pressed in the row before has replaced its
        // scene.
        DialogStage stage(3);
        provideLevelSelection(true);
        BaseDialog* dialog = stage.show(c.make());
        MenuItem* button = c.button(dialog);
        // Next is offered only towards an open level; shown here to test where it leads.
        button->setVisible(true);
        stage.host->step(45);
        Director* director = Director::getInstance();

        g_bAllowedExit = false;  // e.g. the gameplay scene's own fade still runs
        stage.tap(button);
        stage.host->step(2);
        EXPECT_EQ(director->getRunningScene(), stage.scene) << c.name << ": acted with the gate shut";
        EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurLevel, 3) << c.name;

        g_bAllowedExit = true;
        stage.tap(button);
        // Read before any step: the gate has to shut inside the tap itself, or the second press in
        // the same frame would get through.
        EXPECT_FALSE(g_bAllowedExit) << c.name << ": the change must shut the gate";
        // A second press in the same frame, then the back key during the fade.
        stage.tap(button);
        stage.host->step(1);
        // While the fade runs, the transition is the running scene, so its address identifies this
        // one change.
        auto* fade = dynamic_cast<TransitionFade*>(director->getRunningScene());
        ASSERT_NE(fade, nullptr) << c.name;
        EXPECT_FLOAT_EQ(fade->getDuration(), 1.f);
        stage.host->pressBack();
        // 20 steps lie well inside the 60 of the fade; a second change would have put another
        // scene in its place.
        stage.host->step(20);
        EXPECT_EQ(director->getRunningScene(), fade) << c.name << ": a second change started";

        // Together with the steps before, 71 since the press, so the 1 s fade is over and the
        // target runs by itself.
        stage.host->step(50);
        Scene* now = director->getRunningScene();
        GameLayer* layer = GameLayer::findIn(now);
        switch (c.to) {
        case LEVEL_SELECTION:
            EXPECT_EQ(now, levelScene()) << c.name;
            break;
        case SAME_LEVEL:
        case NEXT_LEVEL:
            ASSERT_NE(layer, nullptr) << c.name;
            EXPECT_NE(layer, stage.layer) << c.name;
            EXPECT_TRUE(g_bAllowedExit) << c.name << ": the new level opens the gate once its fade is over";
            break;
        }
        // Also guards against the double press: had both presses of Next counted, the level would
        // be 5.
        EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurLevel, c.to == NEXT_LEVEL ? 4 : 3) << c.name;
    }
}

TEST(DialogButtons, ReturnPlaysTheMenuMusicPausedWhenMusicIsOff) {
    for (bool music : {true, false}) {
        DialogStage stage(3);
        provideLevelSelection(true);
        g_bAllowedMusic = music;
        FailureDialog* dialog = stage.show(FailureDialog::create(3, e_GamePattern_Story));
        stage.host->step(45);
        // Drops the calls made while the stage and dialog were set up, so the order below is that
        // of Return alone.
        stage.audio()->clearCalls();
        stage.tap(dialog->getReturnButton());
        const auto& calls = stage.audio()->calls();
        // Index of the first call of that kind, or -1 when there was none; the comparisons below
        // rely on the -1.
        auto find = [&](const char* op) {
            for (size_t i = 0; i < calls.size(); ++i)
                if (calls[i].op == op) return (int)i;
            return -1;
        };
        int stop = find("stopMusic"), play = find("playMusic"), pause = find("pauseMusic");
        ASSERT_GE(play, 0) << music;
        EXPECT_LT(stop, play);
        // Needed beside the order check, since a missing stop gives -1, which is also less than
        // play.
        EXPECT_GE(stop, 0);
        EXPECT_EQ(calls[play].name, "music/Music_Back.ogg");
        EXPECT_FALSE(calls[play].loop);
        // With music on there is no pause after the start, and -1 > play is false. With music off
        // the track has to be started first and then paused, so that it can be resumed later.
        EXPECT_EQ(pause > play, !music) << "music " << music;
    }
}

TEST(DialogButtons, ReturnWithoutLevelSelectionStaysAndKeepsTheGateOpen) {
    DialogStage stage(3);
    provideLevelSelection(false);
    PauseDialog* dialog = stage.show(PauseDialog::create(3, e_GamePattern_Story), 530);
    stage.host->step(45);
    stage.audio()->clearCalls();
    LogCapture logs;
    // The source returns null here. The dialog has to learn that before it stops the music or
    // shuts the gate, as the checks below require.
    stage.tap(dialog->getReturnButton());
    stage.host->step(3);
    EXPECT_TRUE(logs.contains("no scene to go to"));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), stage.scene);
    EXPECT_TRUE(g_bAllowedExit) << "a gate left shut would kill every later button and the back key";
    EXPECT_EQ(stage.audio()->countOf("stopMusic"), 0) << "the level's music plays on";
    // The other buttons still work afterwards.
    stage.tap(dialog->getAgainButton());
    // One step is enough for the fade to become the running scene, provided the failed Return left
    // the gate open.
    stage.host->step(1);
    EXPECT_NE(dynamic_cast<TransitionFade*>(Director::getInstance()->getRunningScene()), nullptr);
}
