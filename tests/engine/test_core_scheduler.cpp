// Interval selectors (interval, repeat, first delay), unscheduling from inside
// a selector, plain-Ref targets, priorities, the order of one frame, the
// main-thread queue and the frame dt limit.
#include <thread>
#include "test_core_support.h"

using namespace engine;
using coretest::CoreTest;

namespace {

// A plain Ref (not a node) with selectors, as a resource loader would be.
class Ticker : public Ref {
public:
    std::vector<int> vFired;
    std::vector<float> vPassed;
    // Must point at the test's frame counter before the first tick, which reads it without a
    // check, and the counter must live as long as the ticker is scheduled.
    int* pFrame = nullptr;
    // The default of -1 never equals a list size, so the ticker then runs until the scheduler or
    // the test stops it.
    int iStopAfter = -1;
    // Records the call before comparing the count, so with iStopAfter = 2 the second call is still
    // logged and then unschedules itself.
    void tick(float dt) {
        vFired.push_back(*pFrame);
        vPassed.push_back(dt);
        if ((int)vFired.size() == iStopAfter)
            Director::getInstance()->getScheduler()->unscheduleSelector(
                schedule_selector(Ticker::tick), this);
    }
};

// Logs its name on each update and then runs fnOnUpdate, if set, which lets a test change the
// schedule from inside a tick. pLog is used unchecked, so it must be set before the first frame.
class Recorder : public Node {
public:
    coretest::EventLog* pLog = nullptr;
    std::string strName;
    std::function<void()> fnOnUpdate;
    void update(float dt) override {
        pLog->add(strName);
        if (fnOnUpdate) fnOnUpdate();
    }
    void timer(float) { pLog->add(strName + ".timer"); }
};

class SchedulerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        m_pScene = runScene();
        // runScene() has already run one frame to enter the scene; the count starts again after
        // it.
        m_iFrame = 0;
    }
    Scheduler* scheduler() { return m_pDirector->getScheduler(); }
    Scene* m_pScene = nullptr;
};

// At 60 frames a second 0.5 s is 30 frames. The repeat count comes on top of the first call, so
// repeat 2 fires three times. A delay replaces the first interval: delay 1 s with interval 0.25 s
// fires on frame 60, then on 75. Interval 0 fires on each frame.
TEST_F(SchedulerTest, IntervalRepeatAndDelayFireOnTheRightFrames) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"every second", 1.f, kRepeatForever, 0.f, 180, {60, 120, 180}},
        {"repeat 2 means three calls", 0.5f, 2, 0.f, 240, {30, 60, 90}},
        {"first delay then interval", 0.25f, 1, 1.f, 240, {60, 75}},
        {"once after a delay", 0.f, 0, 0.5f, 120, {30}},
        {"every frame", 0.f, 3, 0.f, 10, {1, 2, 3, 4}},
        {"0.1 s stays on its cadence", 0.1f, kRepeatForever, 0.f, 60, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ticker* t = new Ticker();
        int start = m_iFrame;
        int local = 0;
        t->pFrame = &local;
        scheduler()->scheduleSelector(schedule_selector(Ticker::tick), t, c.interval, c.repeat,
                                      c.delay, false);
        for (int f = 1; f <= c.frames; ++f) {
            // Set before the frame runs, because the tick reads it during the frame.
            local = f;
            frame();
        }
        (void)start;
        EXPECT_EQ(t->vFired, c.expected);
        // Some cases repeat forever, and the ticker points at this pass's local counter, so it
        // must be off the schedule before that counter goes.
        scheduler()->unscheduleAllForTarget(t);
        t->release();
    }
}

TEST_F(SchedulerTest, SelectorReceivesTheTimeSinceItsLastCall) {
    Ticker* t = new Ticker();
    int local = 0;
    t->pFrame = &local;
    scheduler()->scheduleSelector(schedule_selector(Ticker::tick), t, 0.5f, 1, 0.25f, false);
    // One second covers both calls, at 0.25 s and 0.75 s. The first is passed the delay, the
    // second the interval.
    frames(60);
    ASSERT_EQ(t->vPassed.size(), 2u);
    EXPECT_NEAR(t->vPassed[0], 0.25f, 1e-4);
    EXPECT_NEAR(t->vPassed[1], 0.5f, 1e-4);
    t->release();
}

TEST_F(SchedulerTest, UnschedulingInsideTheSelectorStopsItAndFreesAPlainTarget) {
    long baseline = Ref::liveCount();
    Ticker* t = new Ticker();
    int local = 0;
    t->pFrame = &local;
    t->iStopAfter = 2;
    scheduler()->scheduleSelector(schedule_selector(Ticker::tick), t, 0.f, kRepeatForever, 0.f,
                                  false);
    // Points into the ticker, so it may be read only while the scheduler still holds it. The loop
    // reads it before each frame and not after the second, which frees the ticker.
    std::vector<int>* fired = &t->vFired;
    t->release();  // the scheduler keeps it alive while it is scheduled
    EXPECT_EQ(Ref::liveCount(), baseline + 1);
    for (int f = 1; f <= 2; ++f) {
        local = f;
        ASSERT_EQ((int)fired->size(), f - 1);
        frame();
    }
    // Unscheduled on its second call, released at the end of that frame.
    EXPECT_EQ(Ref::liveCount(), baseline);
    // Gives a timer left behind the chance to fire on the freed target.
    frames(5);
}

// The update is scheduled first, then the timer, and the action is started last, so the expected
// order cannot come from the order of registration.
TEST_F(SchedulerTest, OneFrameRunsActionsThenUpdatesThenIntervalSelectors) {
    coretest::EventLog log;
    Recorder* r = new Recorder();
    r->init();
    r->autorelease();
    r->pLog = &log;
    r->strName = "update";
    m_pScene->addChild(r);
    r->scheduleUpdate();
    r->schedule(schedule_selector(Recorder::timer), 0.f);
    // A delay of zero ends in its first step, so the call-back runs in the same frame.
    r->runAction(Sequence::create(DelayTime::create(0.f),
                                  CallFunc::create([&] { log.add("action"); }), nullptr));
    frame();
    EXPECT_EQ(log.joined(), "action,update,update.timer");
}

TEST_F(SchedulerTest, ActionStartedDuringAnUpdateTakesItsFirstStepNextFrame) {
    coretest::EventLog log;
    Recorder* r = new Recorder();
    r->init();
    r->autorelease();
    r->pLog = &log;
    m_pScene->addChild(r);
    Node* mover = Node::create();
    m_pScene->addChild(mover);
    bool started = false;
    r->fnOnUpdate = [&] {
        // Without this guard each update would start another move, and the distance after the
        // second frame would prove nothing.
        if (started) return;
        started = true;
        mover->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    };
    r->scheduleUpdate();
    frame();
    // Actions run before updates, so a move started in this frame's update has missed its turn.
    // The next frame takes the first step: 60 px over 60 frames is 1 px.
    EXPECT_EQ(mover->getPositionX(), 0.f);
    frame();
    EXPECT_NEAR(mover->getPositionX(), 1.f, 1e-4);
}

// Lower numbers run first and equal ones keep the order of scheduling: a before e at -1, b before
// d at 0, then c at 5.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenByScheduleOrder) {
    coretest::EventLog log;
    struct Case { const char* name; int priority; };
    const Case cases[] = {{"b0", 0}, {"c5", 5}, {"a-1", -1}, {"d0", 0}, {"e-1", -1}};
    for (const Case& s : cases) {
        Recorder* r = new Recorder();
        r->init();
        r->autorelease();
        r->pLog = &log;
        r->strName = s.name;
        m_pScene->addChild(r);
        r->scheduleUpdateWithPriority(s.priority);
    }
    frame();
    EXPECT_EQ(log.joined(), "a-1,e-1,b0,d0,c5");
}

// Scheduled from inside a tick, an update is appended and takes its place by
// priority only when the tick's sweep sorts the list; ticks that change nothing
// skip the sweep, so that one must not be skipped.
TEST_F(SchedulerTest, AnUpdateScheduledDuringATickRunsInPriorityOrderFromTheNext) {
    coretest::EventLog log;
    // Adds a recorder to the scene without scheduling it, so the test decides when each update
    // joins the list.
    auto recorder = [&](const char* name) {
        Recorder* r = new Recorder();
        r->init();
        r->autorelease();
        r->pLog = &log;
        r->strName = name;
        m_pScene->addChild(r);
        return r;
    };
    Recorder* first = recorder("first");
    Recorder* late = recorder("late");
    bool added = false;
    first->fnOnUpdate = [&] {
        if (added) return;
        added = true;
        late->scheduleUpdateWithPriority(-1);
    };
    first->scheduleUpdate();
    frame();
    // The late update joined during this tick but does not run in it.
    EXPECT_EQ(log.joined(), "first");
    frame();
    // From the second frame on, priority -1 puts the late one ahead of the first at 0.
    EXPECT_EQ(log.joined(), "first,late,first");
    first->unscheduleUpdate();  // a removal between ticks sweeps at once
    frame();
    EXPECT_EQ(log.joined(), "first,late,first,late");
}

TEST_F(SchedulerTest, PausedTargetsSkipUpdatesAndTimers) {
    Ticker* t = new Ticker();
    int local = 0;
    t->pFrame = &local;
    // The last argument schedules it paused, so nothing fires until resumeTarget().
    scheduler()->scheduleSelector(schedule_selector(Ticker::tick), t, 0.f, kRepeatForever, 0.f, true);
    frames(3);
    EXPECT_TRUE(t->vFired.empty());
    scheduler()->resumeTarget(t);
    frames(3);
    // Three calls for three frames: those spent paused are not made up for.
    EXPECT_EQ(t->vFired.size(), 3u);
    scheduler()->pauseTarget(t);
    frames(3);
    EXPECT_EQ(t->vFired.size(), 3u);
    scheduler()->unscheduleAllForTarget(t);
    t->release();
}

TEST_F(SchedulerTest, MainThreadJobsRunInOrderAtTheStartOfTheNextTick) {
    coretest::EventLog log;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            scheduler()->performInMainThread([&log, i] { log.add("job" + std::to_string(i)); });
    });
    // Joining first means all three jobs are queued, in loop order, before the log is read. The
    // empty log below then shows that none ran on the worker thread.
    worker.join();
    Node* n = Node::create();
    m_pScene->addChild(n);
    n->runAction(CallFunc::create([&] { log.add("action"); }));
    EXPECT_TRUE(log.vEvents.empty());
    frame();
    EXPECT_EQ(log.joined(), "job0,job1,job2,action");
}

// At 1 px per second the position equals the time the actions received. A step of 0.5 s is cut to
// 0.05 and moves the node 0.05 px; a negative step counts as 0.
TEST_F(SchedulerTest, FrameDeltaIsHeldAtOneTwentiethOfASecond) {
    struct Case { float dt, seen; };
    const Case cases[] = {{1.f / 60.f, 1.f / 60.f}, {0.5f, 0.05f}, {-1.f, 0.f}};
    for (const Case& c : cases) {
        Node* n = Node::create();
        m_pScene->addChild(n);
        n->runAction(MoveBy::create(10.f, Vec2(10.f, 0.f)));  // 1 px per second
        frame(c.dt);
        EXPECT_NEAR(m_pDirector->getDeltaTime(), c.seen, 1e-6);
        EXPECT_NEAR(n->getPositionX(), c.seen, 1e-5);
        n->removeFromParent();
    }
}

// The single call is due on frame 30. The node leaves after frame 10 with ten update entries, and
// the 40 frames that follow go past the due time, so either selector still running would add to
// the log.
TEST_F(SchedulerTest, NodeSelectorsStopWithCleanup) {
    coretest::EventLog log;
    Recorder* r = new Recorder();
    r->init();
    r->autorelease();
    r->pLog = &log;
    r->strName = "r";
    m_pScene->addChild(r);
    r->scheduleOnce(schedule_selector(Recorder::timer), 0.5f);
    r->scheduleUpdate();
    frames(10);
    EXPECT_EQ(log.vEvents.size(), 10u);
    r->removeFromParentAndCleanup(true);
    frames(40);
    EXPECT_EQ(log.vEvents.size(), 10u);
}

}  // namespace
