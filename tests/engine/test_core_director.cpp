// Scene replacement (leaks and early frees), the fade transition's call order,
// animation start/stop, and the window-to-design mapping.
#include "engine/render/NullRenderer.h"
#include "test_core_support.h"

using namespace engine;
using coretest::CoreTest;

namespace {

// Writes "name.event" to the shared log for each stage callback. Each override calls Scene first
// and notes afterwards, so an entry means the base class has done its part. The destructor writes
// nothing to the log: freeing shows only through the pFreed flag.
class TracedScene : public Scene {
public:
    coretest::EventLog* pLog = nullptr;
    std::string strName;
    // Points at a bool of the test, written from the destructor, so that bool must outlive the
    // scene.
    bool* pFreed = nullptr;
    // The scene comes back autoreleased: the caller owns no reference, and it must go to the
    // director or another holder before the next frames run. The log is attached after init(), and
    // a null log makes the scene silent.
    static TracedScene* make(coretest::EventLog* log, const std::string& name, bool* freed = nullptr) {
        TracedScene* s = new TracedScene();
        s->init();
        s->autorelease();
        s->pLog = log;
        s->strName = name;
        s->pFreed = freed;
        return s;
    }
    void note(const std::string& e) {
        if (pLog) pLog->add(e);
    }
    ~TracedScene() override {
        if (pFreed) *pFreed = true;
    }
    void onEnter() override { Scene::onEnter(); note(strName + ".enter"); }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note(strName + ".enterDone");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note(strName + ".exitStart");
    }
    void onExit() override { Scene::onExit(); note(strName + ".exit"); }
    void cleanup() override { Scene::cleanup(); note(strName + ".cleanup"); }
};

// A busy scene: children, actions, selectors and a touch handler.
class BusyLayer : public Layer {
public:
    int iUpdates = 0;
    void update(float) override { ++iUpdates; }
    void tick(float) {}
    // Gives the layer one of each thing that a scene change has to undo: children with endless
    // actions, a touch and a keypad handler, a per-frame update and an interval selector.
    bool init() override {
        if (!Layer::init()) return false;
        for (int i = 0; i < 5; ++i) {
            Node* n = Node::create();
            // The endless action calls back into the layer, and a pending call-back keeps its
            // target alive (see AnObjectHeldOnlyByAPendingCallBackStaysAlive). Dropping the
            // layer's other owners is therefore not enough to free it; the actions have to be
            // stopped too.
            n->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, Vec2(5, 0)), CallFunc::create(this, callfunc_selector(BusyLayer::noop)), nullptr)));
            addChild(n, i);
        }
        addChild(LayerColor::create(Color4B(0, 0, 0, 128)));
        setTouchEnabled(true);
        setKeypadEnabled(true);
        scheduleUpdate();
        schedule(schedule_selector(BusyLayer::tick), 0.3f);
        return true;
    }
    void noop() {}
};

TEST_F(CoreTest, ReplacingAScenePutsLiveObjectsBackToTheBaseline) {
    coretest::EventLog log;
    m_pDirector->runWithScene(Scene::create());
    frame();
    // Taken with one empty scene running, which is also the state at the end of the test, so the
    // two counts can be compared exactly.
    long baseline = Ref::liveCount();

    bool freed = false;
    TracedScene* busy = TracedScene::make(&log, "busy", &freed);
    BusyLayer* layer = new BusyLayer();
    layer->init();
    layer->autorelease();
    busy->addChild(layer);
    m_pDirector->replaceScene(busy);
    frames(40);
    EXPECT_GT(Ref::liveCount(), baseline);
    // Forty updates in forty frames: the frame that enters the scene already updates it.
    EXPECT_EQ(layer->iUpdates, 40);

    m_pDirector->replaceScene(Scene::create());
    EXPECT_FALSE(freed);  // the switch waits for the next frame
    EXPECT_EQ(m_pDirector->getRunningScene(), busy);
    // The switch happens in here. Afterwards busy and layer point to freed objects, so only the
    // flag, the log and the live count are read.
    frame();
    EXPECT_TRUE(freed);
    EXPECT_EQ(log.joined(), "busy.enter,busy.enterDone,busy.exitStart,busy.exit,busy.cleanup");
    EXPECT_EQ(Ref::liveCount(), baseline);
}

TEST_F(CoreTest, AnObjectHeldOnlyByAPendingCallBackStaysAlive) {
    Scene* scene = runScene();
    bool freed = false;
    // Autoreleased and never added to a parent, so after the first frame the CallFunc is its only
    // holder.
    TracedScene* holder = TracedScene::make(nullptr, "holder", &freed);  // any Ref with a method
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create(DelayTime::create(0.5f),
                                  CallFunc::create(holder, callfunc_selector(Node::stopAllActions)), nullptr));
    // Ten frames are about 0.17 s of the 0.5 s delay; the 25 that follow bring it to about 0.58 s,
    // past the call.
    frames(10);
    EXPECT_FALSE(freed);
    frames(25);
    EXPECT_TRUE(freed);  // released with the finished sequence
}

TEST_F(CoreTest, FadeTransitionCallsInOrderAndFinishesAfterTheFade) {
    coretest::EventLog log;
    TracedScene* a = TracedScene::make(&log, "A");
    m_pDirector->runWithScene(a);
    frame();
    // Counts A as the running scene. At the end B stands in its place, so a transition or scene
    // left over would show as a higher number.
    long baseline = Ref::liveCount();
    log.vEvents.clear();

    bool aFreed = false;
    a->pFreed = &aFreed;
    TracedScene* b = TracedScene::make(&log, "B");
    m_pDirector->replaceScene(TransitionFade::create(1.f, b));
    // Frames are counted from the replacement, so the first frame after it is number 1.
    int start = m_iFrame;
    std::vector<std::pair<int, std::string>> seen;
    for (int f = 1; f <= 70; ++f) {
        // Entries added between this size and the size after frame() belong to that frame, which
        // is how each event gets its frame number.
        size_t before = log.vEvents.size();
        frame();
        for (size_t i = before; i < log.vEvents.size(); ++i) seen.push_back({m_iFrame - start, log.vEvents[i]});
    }
    // Frame 1 starts the transition; the fade ends on frame 60 and the switch
    // to the new scene happens at the start of frame 61.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "A.exitStart"}, {1, "B.enter"}, {61, "A.exit"}, {61, "B.enterDone"}, {61, "A.cleanup"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(m_pDirector->getRunningScene(), b);
    EXPECT_TRUE(aFreed);
    EXPECT_EQ(Ref::liveCount(), baseline);  // B replaced A, the transition is gone
    EXPECT_TRUE(b->isVisible());
    b->pLog = nullptr;  // the log dies before the director's teardown
}

// A second scene change while a fade runs (two dialogs' buttons in one frame, a
// key and a button): the half-shown scene must leave the stage like any other.
// The fade's colour is the node's own: what getColor() gives is what the curtain shows.
TEST_F(CoreTest, FadeColourIsTheTransitionsColourAndTheCurtains) {
    runScene();
    struct Case {
        // False takes the create() overload without a colour, which must give black.
        bool given;
        Color3B color;
    } cases[] = {{false, Color3B::BLACK}, {true, Color3B(200, 40, 10)}, {true, Color3B::WHITE}};
    for (const Case& c : cases) {
        TransitionFade* fade = c.given ? TransitionFade::create(1.f, Scene::create(), c.color)
                                       : TransitionFade::create(1.f, Scene::create());
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->getColor(), c.color);
        m_pDirector->replaceScene(fade);
        // The first frame starts the transition, so the curtain is looked for while the fade is
        // under way.
        frames(2);
        const LayerColor* curtain = nullptr;
        for (Node* child : fade->getChildren())
            if (auto* layer = dynamic_cast<LayerColor*>(child)) curtain = layer;
        ASSERT_NE(curtain, nullptr);
        EXPECT_EQ(curtain->getColor(), c.color);
        EXPECT_EQ(fade->getColor(), c.color);
        // With the two frames above this makes 72, past the switch on frame 61, so the next case
        // does not cut into this fade.
        frames(70);
    }
}

// The first fade lasts 60 frames, so 20 falls in its first half and 45 in its second. In each case
// A must get its exit and cleanup before B starts to leave, and B must leave completely although
// it never got enterDone. With a plain replace B is cleaned up before C enters; with a second fade
// C enters while B is still on stage.
TEST_F(CoreTest, AFadeReplacedMidWayLeavesNoSceneOnStage) {
    struct Case { const char* name; bool fadeAgain; int after; const char* expected; };
    const Case cases[] = {
        {"a second fade", true, 20,
         "A.exitStart,B.enter,A.exit,A.cleanup,B.exitStart,C.enter,B.exit,C.enterDone,B.cleanup"},
        {"a second fade in its second half", true, 45,
         "A.exitStart,B.enter,A.exit,A.cleanup,B.exitStart,C.enter,B.exit,C.enterDone,B.cleanup"},
        {"a plain replace", false, 20,
         "A.exitStart,B.enter,A.exit,A.cleanup,B.exitStart,B.exit,B.cleanup,C.enter,C.enterDone"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        coretest::EventLog log;
        TracedScene* a = TracedScene::make(&log, "A");
        // The first case comes here with no scene run before it, the later ones with the empty
        // scene set at the end of the loop.
        m_pDirector->replaceScene(a);
        frame();
        long baseline = Ref::liveCount();
        log.vEvents.clear();
        bool aFreed = false, bFreed = false;
        a->pFreed = &aFreed;
        TracedScene* b = TracedScene::make(&log, "B", &bFreed);
        // Gives B actions, selectors and a touch handler, so a half-shown scene that is not
        // cleaned up shows in the live count and the dispatcher.
        BusyLayer* layer = new BusyLayer();
        layer->init();
        layer->autorelease();
        b->addChild(layer);
        m_pDirector->replaceScene(TransitionFade::create(1.f, b));
        frames(k.after);
        TracedScene* c = TracedScene::make(&log, "C");
        // The cast gives both branches of the conditional a common type; TransitionFade* and
        // TracedScene* do not convert to each other.
        m_pDirector->replaceScene(k.fadeAgain ? (Scene*)TransitionFade::create(1.f, c) : c);
        frames(150);
        EXPECT_EQ(m_pDirector->getRunningScene(), c);
        EXPECT_TRUE(m_pDirector->getTouchDispatcher()->isDispatchEvents());
        // B has been freed by now, and its layer with it, so the pointer is only something to look
        // up and must not be read through.
        EXPECT_FALSE(m_pDirector->getTouchDispatcher()->isRegistered(layer)) << "no ghost handler";
        EXPECT_TRUE(aFreed);
        EXPECT_TRUE(bFreed);
        EXPECT_EQ(log.joined(), k.expected);
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(Ref::liveCount(), baseline);
        c->pLog = nullptr;  // the log dies with this case
        // Takes C off the stage within this case, so the next one starts from an empty running
        // scene.
        m_pDirector->replaceScene(Scene::create());
        frame();
    }
}

TEST_F(CoreTest, TouchesAreIgnoredDuringATransition) {
    runScene();
    m_pDirector->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    frame();
    EXPECT_FALSE(m_pDirector->getTouchDispatcher()->isDispatchEvents());
    // The fade takes 30 frames and the switch comes on the 31st; with the frame above, 33 have
    // run.
    frames(32);
    EXPECT_TRUE(m_pDirector->getTouchDispatcher()->isDispatchEvents());
}

// Counts the frames begun and keeps the sizes of the latest one, then passes the call on to
// NullRenderer.
class CountingRenderer : public NullRenderer {
public:
    int iFrames = 0;
    Size obDesign;
    int iWidth = 0, iHeight = 0;
    void beginFrame(const Size& design, int w, int h, const Color4F& clear) override {
        ++iFrames;
        obDesign = design;
        iWidth = w;
        iHeight = h;
        NullRenderer::beginFrame(design, w, h, clear);
    }
};

TEST_F(CoreTest, StoppedAnimationRunsNoTicksAndDrawsNothing) {
    CountingRenderer renderer;
    Renderer::setInstance(&renderer);
    GLView* view = GLView::create(1080, 1920);
    view->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
    m_pDirector->setOpenGLView(view);
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    frames(3);
    // One frame from runScene() and three from here. The design size stays 540 x 960 while the
    // width handed over is the window's 1080.
    EXPECT_EQ(renderer.iFrames, 4);
    EXPECT_EQ(renderer.obDesign, Size(540, 960));
    EXPECT_EQ(renderer.iWidth, 1080);
    m_pDirector->stopAnimation();
    frames(10);
    EXPECT_EQ(renderer.iFrames, 4);
    // The move covers 60 px in 60 frames, 1 px each: three frames give 3, and the ten stopped ones
    // add nothing.
    EXPECT_NEAR(n->getPositionX(), 3.f, 1e-4);
    m_pDirector->startAnimation();
    frame();
    EXPECT_EQ(renderer.iFrames, 5);
    // One more pixel, not eleven: the stopped frames are not made up for.
    EXPECT_NEAR(n->getPositionX(), 4.f, 1e-4);
    // The renderer is a local of this test, so it must be taken out before it goes out of scope.
    // The checks above are EXPECT rather than ASSERT, so a failed one still reaches this line.
    Renderer::setInstance(nullptr);
}

// Window y runs down and design y runs up, and each axis has its own scale. In the 540 x 480
// window y is scaled by 960 / 480 = 2, so screen y 240 becomes 960 - 480 = 480, while x 270 stays
// 270.
TEST_F(CoreTest, ExactFitMapsWindowPixelsOntoTheDesignArea) {
    struct Case { int fw, fh; Vec2 screen, design; };
    const Case cases[] = {
        {1080, 1920, {0, 0}, {0, 960}},
        {1080, 1920, {1080, 1920}, {540, 0}},
        {1080, 1920, {540, 960}, {270, 480}},
        {540, 480, {270, 240}, {270, 480}},  // squashed window: y stretches alone
        {270, 960, {135, 0}, {270, 960}},
    };
    for (const Case& c : cases) {
        GLView* view = GLView::create(c.fw, c.fh);
        view->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
        m_pDirector->setOpenGLView(view);
        Vec2 d = m_pDirector->convertToGL(c.screen);
        EXPECT_NEAR(d.x, c.design.x, 1e-3) << c.fw << "x" << c.fh;
        EXPECT_NEAR(d.y, c.design.y, 1e-3) << c.fw << "x" << c.fh;
        EXPECT_EQ(m_pDirector->getWinSize(), Size(540, 960));
        EXPECT_EQ(m_pDirector->getVisibleSize(), Size(540, 960));
        EXPECT_EQ(m_pDirector->getVisibleOrigin(), Vec2());
    }
}

TEST_F(CoreTest, PurgeAfterARunningSceneLeavesNothingBehind) {
    // Taken before any scene exists, so it covers only what a freshly reset engine holds.
    long baseline = Ref::liveCount();
    Scene* scene = runScene();
    BusyLayer* layer = new BusyLayer();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    m_pDirector->replaceScene(TransitionFade::create(1.f, Scene::create()));
    frames(20);  // purge in the middle of a transition
    Director::purge();
    m_pDirector = Director::getInstance();  // a fresh director owns as much as the first
    EXPECT_EQ(Ref::liveCount(), baseline);
}

}  // namespace
