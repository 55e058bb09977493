// Action timing frame by frame at 60 fps, end values of the property actions,
// easing curves, and call-backs that remove their own node.
#include <cmath>
#include "test_core_support.h"

using namespace engine;
using coretest::CoreTest;

namespace {

// Each test gets a running scene with one empty node on stage and moves time on by whole frames of
// 1/60 s. A duration in seconds times 60 is therefore the frame on which an action must end.
class ActionTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        m_pScene = runScene();
        m_pNode = Node::create();
        m_pScene->addChild(m_pNode);
        // The reset comes after runScene(), so frames spent on starting the scene are not counted.
        m_iFrame = 0;  // frame 1 is the first step of actions started now
    }
    Scene* m_pScene = nullptr;
    // Not retained here: the scene keeps the node alive. Once a test has removed it from the
    // stage, this pointer must no longer be used.
    Node* m_pNode = nullptr;
};

// Reference curve worked out apart from the engine: 0 at t = 0, 0.5 at t = 0.5 and 1 at t = 1.
float sineInOut(float t) { return -0.5f * (std::cos(3.14159265f * t) - 1.f); }

TEST_F(ActionTest, EasedMoveFollowsTheCurveAndEndsOnFrame42) {
    m_pNode->runAction(EaseSineInOut::create(MoveTo::create(0.7f, Vec2(100.f, 50.f))));
    // The first step already advances one frame; 0.7 s is frame 42.
    const int checks[] = {1, 10, 21, 30, 41, 42};
    int next = 0;
    // Runs one frame past the end, so that the action count is also seen to stay at 0.
    for (int f = 1; f <= 43; ++f) {
        frame();
        if (next < 6 && f == checks[next]) {
            // Frame 21 gives 21 / 60 / 0.7 = 0.5, the curve is then 0.5 and the node is expected
            // at (50, 25). The clamp stops rounding on frame 42 from pushing t above 1.
            float t = std::min(1.f, f / 60.f / 0.7f);
            EXPECT_NEAR(m_pNode->getPositionX(), 100.f * sineInOut(t), 0.02f) << "frame " << f;
            EXPECT_NEAR(m_pNode->getPositionY(), 50.f * sineInOut(t), 0.02f) << "frame " << f;
            ++next;
        }
        // Checked on every frame, not just the sampled ones: the action must still count on frame
        // 41 and be gone within frame 42, the frame that reaches the target.
        EXPECT_EQ(m_pNode->numberOfRunningActions(), f < 42 ? 1u : 0u) << "frame " << f;
    }
    EXPECT_EQ(m_pNode->getPosition(), Vec2(100.f, 50.f));
}

TEST_F(ActionTest, InstantStepsAfterADelayAllRunOnTheFrameTheDelayEnds) {
    std::vector<std::pair<std::string, int>> calls;
    m_pNode->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back({"a", m_iFrame}); }),
        CallFuncN::create([&](Node* n) {
            calls.push_back({n == m_pNode ? "b" : "wrong node", m_iFrame});
        }),
        Hide::create(), nullptr));
    // 29 frames are 0.483 s, still short of the delay. ASSERT ends the test at the first early
    // call.
    for (int f = 1; f <= 29; ++f) {
        frame();
        ASSERT_TRUE(calls.empty()) << "fired early on frame " << f;
    }
    frame();  // frame 30: 0.5 s
    // ASSERT and not EXPECT, because the next two lines index into the vector.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(std::string("a"), 30));
    EXPECT_EQ(calls[1], std::make_pair(std::string("b"), 30));
    // Hide and the end of the sequence belong to frame 30 too: instant steps take no frame of
    // their own.
    EXPECT_FALSE(m_pNode->isVisible());
    EXPECT_EQ(m_pNode->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LoopsFireOnExactFramesWithoutDrift) {
    struct Case {
        const char* name;
        float delay;
        unsigned times;  // 0 = forever
        int frames;
        // Frames counted from the start of the case. Time left over at the end of a round must
        // carry into the next: 0.7 s gives 42, 84, 126, while a loop that lost one frame per round
        // would show 42, 85, 128.
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"forever 1s", 1.f, 0, 600, {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}},
        {"forever 0.7s", 0.7f, 0, 300, {42, 84, 126, 168, 210, 252, 294}},
        {"repeat 3 x 0.25s", 0.25f, 3, 120, {15, 30, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        m_pScene->addChild(node);
        std::vector<int> fired;
        // m_iFrame runs on through all the cases, so firings are recorded relative to this value.
        int start = m_iFrame;
        auto* body = Sequence::create(DelayTime::create(c.delay),
                                      CallFunc::create([&] { fired.push_back(m_iFrame - start); }),
                                      nullptr);
        // The repeat case runs for 120 frames although its last call is due on frame 45, so a
        // fourth round would show up at 60.
        if (c.times) node->runAction(Repeat::create(body, c.times));
        else node->runAction(RepeatForever::create(body));
        frames(c.frames);
        EXPECT_EQ(fired, c.expected);
        // Takes the endless loops off stage before fired and start go out of scope, since the
        // call-back holds references to both.
        node->removeFromParent();
    }
}

TEST_F(ActionTest, PropertyActionsReachTheirTargets) {
    struct Case {
        const char* name;
        std::function<void(Node*)> setup;
        // A factory rather than an action, so that each action is made just before it runs.
        // Actions made along with the table would have to outlive the frames stepped by earlier
        // cases.
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    auto none = [](Node*) {};
    // ScaleBy multiplies: 2 x 1.5 = 3. RotateTo from 350 to 10 must go up by 20 and stop at 370,
    // which the "> 300" check tells apart from a long turn down to 10. RotateBy does not wrap: 30
    // - 90 = -60. BezierConfig lists the end point first and then the two control points. In Spawn
    // the x check is a lower bound, so it passes whether the move ends at 5 or adds to the placed
    // 1 and ends at 6.
    const Case cases[] = {
        {"ScaleTo xy", none, [] { return ScaleTo::create(0.5f, 2.f, 3.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2.f); EXPECT_FLOAT_EQ(n->getScaleY(), 3.f); }},
        {"ScaleBy", [](Node* n) { n->setScale(2.f); }, [] { return ScaleBy::create(0.5f, 1.5f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 3.f); EXPECT_FLOAT_EQ(n->getScaleY(), 3.f); }},
        {"RotateTo short way", [](Node* n) { n->setRotation(350.f); },
         [] { return RotateTo::create(0.5f, 10.f); },
         [](Node* n) { EXPECT_NEAR(std::fmod(n->getRotation() + 360.f, 360.f), 10.f, 1e-3); EXPECT_GT(n->getRotation(), 300.f); }},
        {"RotateBy", [](Node* n) { n->setRotation(30.f); }, [] { return RotateBy::create(0.5f, -90.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -60.f); }},
        {"FadeTo", none, [] { return FadeTo::create(0.5f, 100); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"FadeOut", none, [] { return FadeOut::create(0.5f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeIn from transparent", [](Node* n) { n->setOpacity(0); },
         [] { return FadeIn::create(0.5f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"TintTo", none, [] { return TintTo::create(0.5f, 10, 20, 30); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        {"JumpBy lands", [](Node* n) { n->setPosition(10.f, 10.f); },
         [] { return JumpBy::create(0.5f, Vec2(100.f, 0.f), 40.f, 2); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 110.f, 1e-3); EXPECT_NEAR(n->getPositionY(), 10.f, 1e-3); }},
        {"BezierTo ends at the end point", [](Node* n) { n->setPosition(0.f, 0.f); },
         [] { return BezierTo::create(0.5f, BezierConfig{Vec2(200.f, 0.f), Vec2(0.f, 300.f), Vec2(200.f, 300.f)}); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 200.f, 1e-3); EXPECT_NEAR(n->getPositionY(), 0.f, 1e-3); }},
        {"Spawn", none,
         [] { return Spawn::create(MoveBy::create(0.5f, Vec2(5.f, 0.f)), ScaleTo::create(0.25f, 4.f), Place::create(Vec2(1.f, 1.f)), nullptr); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 4.f); EXPECT_GE(n->getPositionX(), 5.f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        m_pScene->addChild(n);
        c.setup(n);
        n->runAction(c.make());
        // The longest action takes 30 frames; the extra one leaves room for rounding in the summed
        // time.
        frames(31);
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
        c.check(n);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, JumpAndBezierPassThroughTheirMiddles) {
    Node* jumper = Node::create();
    m_pScene->addChild(jumper);
    jumper->runAction(JumpBy::create(1.f, Vec2(60.f, 0.f), 40.f, 1));
    Node* curve = Node::create();
    m_pScene->addChild(curve);
    // With control points (0, 100) and (100, 100), the weights at t = 0.5 are 1/8, 3/8, 3/8 and
    // 1/8. That gives x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75.
    curve->runAction(BezierBy::create(1.f, BezierConfig{Vec2(100.f, 0.f), Vec2(0.f, 100.f), Vec2(100.f, 100.f)}));
    frames(30);  // t = 0.5
    EXPECT_NEAR(jumper->getPositionX(), 30.f, 1e-3);
    EXPECT_NEAR(jumper->getPositionY(), 40.f, 1e-3);  // the top of the arc
    EXPECT_NEAR(curve->getPositionX(), 50.f, 1e-3);
    EXPECT_NEAR(curve->getPositionY(), 75.f, 1e-3);
}

TEST_F(ActionTest, EasingCurvesKeepTheirEndsAndShapes) {
    struct Case {
        const char* name;
        ActionEase* ease;
        float t, expected;
    };
    // The inner action is a dummy: ease() is called directly with t and nothing is run, so its
    // length and distance don't matter.
    auto m = [] { return MoveBy::create(1.f, Vec2()); };
    // With rate 2: in is 0.5^2 = 0.25, out is 0.25^(1/2) = 0.5, in-out is (2 x 0.25)^2 / 2 =
    // 0.125. For the elastic curve 0.3 is the period and 0.075 a quarter of it; the sine is 0.5
    // there, so the expected value is 1 + 0.03125 x 0.5 = 1.0156.
    Case cases[] = {
        {"sine in", EaseSineIn::create(m()), 0.5f, 1.f - std::cos(3.14159265f / 4.f)},
        {"sine out", EaseSineOut::create(m()), 0.5f, std::sin(3.14159265f / 4.f)},
        {"sine in-out", EaseSineInOut::create(m()), 0.5f, 0.5f},
        {"rate in", EaseIn::create(m(), 2.f), 0.5f, 0.25f},
        {"rate out", EaseOut::create(m(), 2.f), 0.25f, 0.5f},
        {"rate in-out", EaseInOut::create(m(), 2.f), 0.25f, 0.125f},
        {"back in dips below 0", EaseBackIn::create(m()), 0.2f, -0.0465f},
        {"back out overshoots 1", EaseBackOut::create(m()), 0.8f, 1.0465f},
        {"back in-out middle", EaseBackInOut::create(m()), 0.5f, 0.5f},
        {"elastic out", EaseElasticOut::create(m(), 0.3f), 0.5f, 1.f + std::pow(2.f, -5.f) * std::sin((0.5f - 0.075f) * 2.f * 3.14159265f / 0.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Curves that leave the range 0 to 1 on the way must still start at 0 and end at 1, or an
        // eased action would jump at its start or miss its target.
        EXPECT_NEAR(c.ease->ease(0.f), 0.f, 1e-5);
        EXPECT_NEAR(c.ease->ease(1.f), 1.f, 1e-5);
        EXPECT_NEAR(c.ease->ease(c.t), c.expected, 1e-3);
    }
}

TEST_F(ActionTest, StopByTagLeavesTheNodeWhereItWas) {
    Action* move = MoveBy::create(1.f, Vec2(60.f, 0.f));
    move->setTag(7);
    m_pNode->runAction(move);
    m_pNode->runAction(RotateBy::create(1.f, 60.f));
    frames(30);
    EXPECT_EQ(m_pNode->getActionByTag(7), move);
    // After 30 frames the move has covered 30 of its 60 units. The stop must freeze it there and
    // leave the untagged rotation running to its full 60 degrees. The stop may free the action, so
    // move is not used below this line.
    m_pNode->stopActionByTag(7);
    EXPECT_EQ(m_pNode->getActionByTag(7), nullptr);
    EXPECT_EQ(m_pNode->numberOfRunningActions(), 1u);
    frames(30);
    EXPECT_NEAR(m_pNode->getPositionX(), 30.f, 1e-3);
    EXPECT_NEAR(m_pNode->getRotation(), 60.f, 1e-3);
}

TEST_F(ActionTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    Node* later = Node::create();
    later->runAction(MoveBy::create(0.5f, Vec2(30.f, 0.f)));
    frames(10);
    EXPECT_EQ(later->getPositionX(), 0.f);
    // The move needs its full 30 frames from here, because the ten frames spent off stage left it
    // at its start.
    m_pScene->addChild(later);
    frames(30);
    EXPECT_NEAR(later->getPositionX(), 30.f, 1e-3);
}

// A call-back that removes its own node (and a sibling) with cleanup: the rest
// of the sequence must not run and nothing may be touched after it is freed.
TEST_F(ActionTest, CallBackRemovingItsNodeIsSafe) {
    Node* sibling = Node::create();
    m_pScene->addChild(sibling);
    sibling->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    int after = 0;
    // Taken before the sequence is created, so the final count drops below it only if the
    // sequence's own objects are gone as well.
    long before = Ref::liveCount();
    m_pNode->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFuncN::create([&](Node* n) {
            // Removes a node whose endless action is still running, in the middle of the action
            // update that made this call.
            sibling->removeFromParentAndCleanup(true);
            n->removeFromParentAndCleanup(true);
        }),
        CallFunc::create([&] { ++after; }), RemoveSelf::create(), nullptr));
    // The call-back is due on frame 6; the remaining frames would expose a sequence that kept
    // running.
    frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(m_pScene->getChildrenCount(), 0u);
    EXPECT_LT(Ref::liveCount(), before);  // both nodes and their actions are gone
}

TEST_F(ActionTest, RemoveSelfEndsAnEffectNode) {
    Node* effect = Node::create();
    m_pScene->addChild(effect);
    effect->runAction(Sequence::create(FadeOut::create(0.2f), RemoveSelf::create(), nullptr));
    frames(11);
    EXPECT_EQ(effect->getParent(), m_pScene);
    // The count of children is checked instead of effect, which may already be freed after this
    // frame.
    frames(1);  // 0.2 s
    EXPECT_EQ(m_pScene->getChildrenCount(), 1u);  // only m_pNode is left
}

}  // namespace
