// Touch dispatch (priority, swallowing, claims, changes during dispatch, ids),
// keypad delivery to keypad-enabled layers, and menus driven by real touches.
#include "test_core_support.h"

using namespace engine;
using coretest::CoreTest;

namespace {

// A layer that logs the touches and keys it hears, as its name, the event and the touch id. The
// multi-touch calls are marked "all" and log the number of touches in place of the id.
class Probe : public Layer {
public:
    // Used without a null check, so probes must be built through make(), which sets it.
    coretest::EventLog* pLog = nullptr;
    std::string strName;
    // The answer given in ccTouchBegan. It decides whether this probe hears the moves and the lift
    // of that finger.
    bool bClaim = true;
    // Runs inside the began call and inside the back key call, so that a test can change the
    // handlers while a dispatch is under way.
    std::function<void()> fnOnBegan;
    static Probe* make(coretest::EventLog* log, const std::string& name) {
        Probe* p = new Probe();
        p->init();
        p->autorelease();
        p->pLog = log;
        p->strName = name;
        return p;
    }
    bool ccTouchBegan(Touch* t, Event*) override {
        // Logged before the hook runs, so the event is on record even if the hook takes the probe
        // off stage.
        pLog->add(strName + ".began" + std::to_string(t->getID()));
        if (fnOnBegan) fnOnBegan();
        return bClaim;
    }
    void ccTouchMoved(Touch* t, Event*) override { pLog->add(strName + ".moved" + std::to_string(t->getID())); }
    void ccTouchEnded(Touch* t, Event*) override { pLog->add(strName + ".ended" + std::to_string(t->getID())); }
    void ccTouchCancelled(Touch* t, Event*) override { pLog->add(strName + ".cancelled"); }
    void ccTouchesBegan(const std::vector<Touch*>& ts, Event*) override {
        pLog->add(strName + ".all.began" + std::to_string(ts.size()));
    }
    void ccTouchesEnded(const std::vector<Touch*>& ts, Event*) override {
        pLog->add(strName + ".all.ended" + std::to_string(ts.size()));
    }
    void keyBackClicked() override { pLog->add(strName + ".back"); if (fnOnBegan) fnOnBegan(); }
    void keyMenuClicked() override { pLog->add(strName + ".menu"); }
};

class InputTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Window pixels equal design units, y flipped.
        GLView* view = GLView::create(540, 960);
        view->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
        m_pDirector->setOpenGLView(view);
        m_pScene = runScene();
    }
    void TearDown() override {
        // Probes added straight to the dispatcher do not leave with the scene. They are removed
        // here, before the base tears down the director that the dispatcher is reached through.
        m_pDirector->getTouchDispatcher()->removeAllDelegates();
        CoreTest::TearDown();
    }
    // Design coordinates in, window pixels to the host entry points.
    void touch(const char* phase, int id, float x, float y) {
        GLView* v = m_pDirector->getOpenGLView();
        // Window y grows downwards: a design y of 100 becomes 860, and the engine must turn it
        // back into 100.
        float sx = x, sy = 960.f - y;
        std::string p(phase);
        if (p == "down") v->handleTouchesBegin(1, &id, &sx, &sy);
        else if (p == "move") v->handleTouchesMove(1, &id, &sx, &sy);
        else if (p == "up") v->handleTouchesEnd(1, &id, &sx, &sy);
        else v->handleTouchesCancel(1, &id, &sx, &sy);
    }
    void tap(float x, float y, int id = 0) {
        touch("down", id, x, y);
        touch("up", id, x, y);
    }
    TouchDispatcher* dispatcher() { return m_pDirector->getTouchDispatcher(); }
    Scene* m_pScene = nullptr;
    // Probes point to this member. It is destroyed after TearDown(), so events logged during
    // teardown still have somewhere to go.
    coretest::EventLog m_tLog;
};

TEST_F(InputTest, LowerPriorityFirstAndSwallowedTouchesGoNoFurther) {
    struct Case {
        const char* name;
        bool firstClaims, firstSwallows;
        const char* expected;
    };
    // Swallowing works only together with a claim. In the last row A is registered as swallowing
    // but declines, so B gets the whole gesture and A hears nothing after began. In the second row
    // both claim and each phase goes to A before B.
    const Case cases[] = {
        {"claimed and swallowed", true, true, "A.began0,A.moved0,A.ended0"},
        {"claimed, not swallowed", true, false, "A.began0,B.began0,A.moved0,B.moved0,A.ended0,B.ended0"},
        {"declined", false, true, "A.began0,B.began0,B.moved0,B.ended0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tLog.vEvents.clear();
        Probe* a = Probe::make(&m_tLog, "A");
        Probe* b = Probe::make(&m_tLog, "B");
        a->bClaim = c.firstClaims;
        // Registered in the "wrong" order: priority decides, not arrival.
        dispatcher()->addTargetedDelegate(b, 5, true);
        dispatcher()->addTargetedDelegate(a, -1, c.firstSwallows);
        touch("down", 0, 100, 100);
        touch("move", 0, 110, 100);
        touch("up", 0, 120, 100);
        EXPECT_EQ(m_tLog.joined(), c.expected);
        // Without this the probes of one case would also log the touches of the next.
        dispatcher()->removeAllDelegates();
    }
}

TEST_F(InputTest, HandlersRemovedOrAddedDuringDispatch) {
    long baseline = Ref::liveCount();
    Probe* a = Probe::make(&m_tLog, "A");
    Probe* b = Probe::make(&m_tLog, "B");
    Probe* c = Probe::make(&m_tLog, "C");
    dispatcher()->addTargetedDelegate(a, 0, false);
    dispatcher()->addTargetedDelegate(b, 1, false);
    // Runs during A's began, before B has had its turn. B must not get the touch although it was
    // registered when the finger went down, and C must wait for the next finger. The hook then
    // clears itself, so the second touch changes nothing.
    a->fnOnBegan = [&] {
        dispatcher()->removeDelegate(b);
        dispatcher()->addTargetedDelegate(c, 2, false);
        a->fnOnBegan = nullptr;
    };
    touch("down", 0, 10, 10);
    touch("up", 0, 10, 10);
    touch("down", 1, 10, 10);
    touch("up", 1, 10, 10);
    EXPECT_EQ(m_tLog.joined(), "A.began0,A.ended0,A.began1,C.began1,A.ended1,C.ended1");
    EXPECT_FALSE(dispatcher()->isRegistered(b));
    dispatcher()->removeAllDelegates();
    frame();  // releases deferred to the end of the frame
    EXPECT_EQ(Ref::liveCount(), baseline);
}

// A fade switches dispatch off; a finger lifted meanwhile must not stay claimed,
// or the next finger (often a touch at the same address) reaches the old
// claimant with moves it never began.
TEST_F(InputTest, AFingerLiftedWhileDispatchIsOffIsForgotten) {
    Probe* p = Probe::make(&m_tLog, "P");
    dispatcher()->addTargetedDelegate(p, 0, false);
    // P claims this finger, and the lift below is lost because dispatch is off.
    touch("down", 0, 10, 10);
    dispatcher()->setDispatchEvents(false);
    touch("up", 0, 10, 10);
    dispatcher()->setDispatchEvents(true);
    // From now on P declines, so a logged move or end could come only from the stale claim. One
    // began from the first finger and four from the loop make the expected five.
    p->bClaim = false;
    // Several rounds give the allocator more chances to hand out the old touch's address again.
    for (int i = 0; i < 4; ++i) {
        touch("down", 0, 20, 20);
        touch("move", 0, 30, 30);
        touch("up", 0, 30, 30);
    }
    EXPECT_EQ(m_tLog.joined(), "P.began0,P.began0,P.began0,P.began0,P.began0");
}

TEST_F(InputTest, StandardHandlersGetWhatIsLeftWithIdsAndLocations) {
    Probe* all = Probe::make(&m_tLog, "S");
    Probe* one = Probe::make(&m_tLog, "T");
    dispatcher()->addStandardDelegate(all, 0);
    // Targeted handlers are asked before standard ones: T comes first in the log although S has
    // the same priority and was added earlier. T declines, so its swallow flag holds nothing back
    // from S.
    dispatcher()->addTargetedDelegate(one, 0, true);
    one->bClaim = false;
    Vec2 seenStart, seenPrev, seenNow;
    int seenId = -1;
    // Probe does not log multi-touch moves, so this delegate picks them up. After two moves the
    // values of the second remain: start (100, 200), previous (110, 210), current (130, 250).
    struct Watcher : public TouchDelegate {
        std::function<void(Touch*)> fn;
        void ccTouchesMoved(const std::vector<Touch*>& ts, Event*) override { fn(ts[0]); }
    } watcher;
    watcher.fn = [&](Touch* t) {
        seenId = t->getID();
        seenStart = t->getStartLocation();
        seenPrev = t->getPreviousLocation();
        seenNow = t->getLocation();
    };
    dispatcher()->addStandardDelegate(&watcher, 1);
    touch("down", 7, 100, 200);
    touch("move", 7, 110, 210);
    touch("move", 7, 130, 250);
    touch("up", 7, 130, 250);
    touch("up", 7, 130, 250);  // a second lift of the same finger is ignored
    EXPECT_EQ(m_tLog.joined(), "T.began7,S.all.began1,S.all.ended1");
    EXPECT_EQ(seenId, 7);
    EXPECT_EQ(seenStart, Vec2(100, 200));
    EXPECT_EQ(seenPrev, Vec2(110, 210));
    EXPECT_EQ(seenNow, Vec2(130, 250));
    // The watcher is a local variable, so it has to leave the dispatcher before this function
    // ends; TearDown() would be too late.
    dispatcher()->removeDelegate(&watcher);
}

TEST_F(InputTest, ALayerMayTakeSingleAndMultiTouchAtOnce) {
    Probe* layer = Probe::make(&m_tLog, "L");
    layer->setTouchEnabled(true);  // multi-touch by default
    m_pScene->addChild(layer);
    // A second registration, made by hand beside the layer's own. It does not swallow, so each
    // phase reaches the single-touch method first and the multi-touch method after it.
    dispatcher()->addTargetedDelegate(layer, 3, false);
    tap(5, 5);
    EXPECT_EQ(m_tLog.joined(), "L.began0,L.all.began1,L.ended0,L.all.ended1");
    layer->removeFromParent();  // leaves both
    EXPECT_FALSE(dispatcher()->isRegistered(layer));
}

TEST_F(InputTest, LayerRegistersOnEnterAndLeavesOnExit) {
    Probe* layer = Probe::make(&m_tLog, "L");
    layer->setTouchMode(ONE_BY_ONE);
    layer->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher()->isRegistered(layer));  // not on stage yet
    m_pScene->addChild(layer);
    EXPECT_TRUE(dispatcher()->isRegistered(layer));
    tap(5, 5);
    layer->removeFromParent();
    EXPECT_FALSE(dispatcher()->isRegistered(layer));
    // Adds nothing to the log, as the layer has left the dispatcher.
    tap(5, 5);
    EXPECT_EQ(m_tLog.joined(), "L.began0,L.ended0");
}

TEST_F(InputTest, KeypadKeysReachOnlyKeypadEnabledLayersOnStage) {
    Probe* on = Probe::make(&m_tLog, "on");
    Probe* off = Probe::make(&m_tLog, "off");
    Probe* gone = Probe::make(&m_tLog, "gone");
    Probe* quitter = Probe::make(&m_tLog, "quitter");
    for (Probe* p : {on, gone, quitter}) p->setKeypadEnabled(true);
    for (Probe* p : {on, off, gone, quitter}) m_pScene->addChild(p);
    gone->removeFromParent();
    // Removes the layer in the middle of the key's dispatch. Its back key is still logged, the
    // menu key that follows is not, and the layers beside it must not be skipped.
    quitter->fnOnBegan = [&] { quitter->removeFromParent(); };  // leaves on the key
    KeypadDispatcher* keys = m_pDirector->getKeypadDispatcher();
    EXPECT_TRUE(keys->dispatchKeypadMSG(KEY_BACK));
    EXPECT_TRUE(keys->dispatchKeypadMSG(KEY_MENU));
    EXPECT_EQ(m_tLog.joined(), "on.back,quitter.back,on.menu");
    on->setKeypadEnabled(false);
    // The result tells whether any layer took the key. With the last enabled one switched off,
    // none is left.
    EXPECT_FALSE(keys->dispatchKeypadMSG(KEY_BACK));
}

// Adds two buttons of 100 x 40 centred on their positions: ok covers x 220 to 320 and y 460 to
// 500, no covers y 380 to 420. A probe behind the menu records the touches that the menu lets
// through.
class MenuTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        auto button = [&](const std::string& name, float x, float y) {
            Node* picture = Node::create();
            // The picture draws nothing; its size gives the item the area that can be hit.
            picture->setContentSize(Size(100, 40));
            MenuItemSprite* item = MenuItemSprite::create(picture, nullptr, nullptr,
                [this, name](Ref*) { m_tLog.add(name + ".fired"); });
            item->setPosition(x, y);
            return item;
        };
        m_pOk = button("ok", 270, 480);
        m_pNo = button("no", 270, 400);
        m_pMenu = Menu::create(m_pOk, m_pNo, nullptr);
        // With the menu at the origin, item positions are also scene positions, which the taps
        // rely on.
        m_pMenu->setPosition(0, 0);
        m_pScene->addChild(m_pMenu);
        m_pBelow = Probe::make(&m_tLog, "below");
        // The menu has to be asked before priority 0, so this probe hears a touch only when the
        // menu has not claimed it.
        dispatcher()->addTargetedDelegate(m_pBelow, 0, false);
    }
    Menu* m_pMenu = nullptr;
    MenuItemSprite *m_pOk = nullptr, *m_pNo = nullptr;
    Probe* m_pBelow = nullptr;
};

TEST_F(MenuTest, TapsFireTheItemUnderTheFingerAndNothingElse) {
    struct Case { const char* name; Vec2 down, up; const char* expected; };
    // The item under the finger at the lift fires, not the one pressed first. (320, 420) is the
    // exact corner of no, so the border counts as inside. Sliding off everything logs nothing: the
    // menu has claimed the finger, so the layer below doesn't get it either.
    const Case cases[] = {
        {"tap on ok", {270, 480}, {275, 470}, "ok.fired"},
        {"tap on the edge of no", {320, 420}, {320, 420}, "no.fired"},
        {"slide from ok to no", {270, 480}, {270, 400}, "no.fired"},
        {"slide off every item", {270, 480}, {50, 50}, ""},
        {"tap outside: the layer below gets it", {50, 50}, {50, 50}, "below.began0,below.moved0,below.ended0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tLog.vEvents.clear();
        touch("down", 0, c.down.x, c.down.y);
        touch("move", 0, c.up.x, c.up.y);
        touch("up", 0, c.up.x, c.up.y);
        EXPECT_EQ(m_tLog.joined(), c.expected);
        // However the gesture ends, the menu must be ready for the next press, with no item left
        // selected.
        EXPECT_EQ(m_pMenu->getState(), kMenuStateWaiting);
        EXPECT_FALSE(m_pOk->isSelected());
    }
}

TEST_F(MenuTest, DisabledMenusItemsAndCancelledTouchesFireNothing) {
    m_pOk->setEnabled(false);
    tap(270, 480);
    m_pOk->setEnabled(true);
    m_pMenu->setEnabled(false);
    tap(270, 400);
    m_pMenu->setEnabled(true);
    // This press is claimed by the menu and then cancelled, so it adds neither a fired entry nor
    // one from the layer below.
    touch("down", 0, 270, 480);
    EXPECT_TRUE(m_pOk->isSelected());
    touch("cancel", 0, 270, 480);
    EXPECT_FALSE(m_pOk->isSelected());
    // Disabled menu and disabled item let the touch through to the layer below.
    EXPECT_EQ(m_tLog.joined(), "below.began0,below.ended0,below.began0,below.ended0");
}

TEST_F(MenuTest, TouchSwitchedOffMidPressLeavesTheMenuUsable) {
    touch("down", 0, 270, 480);
    ASSERT_TRUE(m_pOk->isSelected());
    // The menu holds a claimed finger and a selected item at this point. Both must be reset here,
    // since the lift that would normally do it won't arrive. The interrupted press must not fire,
    // so the log holds a single entry, from the later tap.
    m_pMenu->setTouchEnabled(false);
    touch("up", 0, 270, 480);  // the menu no longer hears this lift
    EXPECT_FALSE(m_pOk->isSelected());
    EXPECT_EQ(m_pMenu->getState(), kMenuStateWaiting);
    m_pMenu->setTouchEnabled(true);
    tap(270, 480);
    EXPECT_EQ(m_tLog.joined(), "ok.fired");
}

TEST_F(MenuTest, AnItemMayRemoveItsWholeMenuWhenFired) {
    // Replaces the logging call-back. The menu is removed while its own touch handler is still
    // running, so menu and item have to stay alive until that handler returns.
    m_pOk->setCallback([this](Ref*) { m_pMenu->removeFromParent(); });
    tap(270, 480);
    EXPECT_EQ(m_pScene->getChildrenCount(), 0u);
    // Lets deferred releases take place, after which m_pMenu, m_pOk and m_pNo must not be used.
    frame();
    tap(270, 480);  // the menu is gone: nothing to fire, nothing to crash
}

TEST_F(MenuTest, PicturesFollowSelectionAndEnabling) {
    Node* normal = Node::create();
    Node* selected = Node::create();
    Node* disabled = Node::create();
    normal->setContentSize(Size(30, 30));
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled, nullptr, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(30, 30));
    EXPECT_EQ(item->getChildByTag(1), normal);
    // Joins a letter for each visible picture, so two shown at once would read "ns" and fail, as
    // would none.
    auto shown = [&] {
        return std::string(normal->isVisible() ? "n" : "") + (selected->isVisible() ? "s" : "") +
               (disabled->isVisible() ? "d" : "");
    };
    EXPECT_EQ(shown(), "n");
    item->selected();
    EXPECT_EQ(shown(), "s");
    // Selection is taken back first, so that the disabled picture is tested by itself.
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), "d");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "n");
}

TEST_F(MenuTest, ToggleCyclesItsItemsBeforeFiring) {
    std::vector<unsigned> seen;
    MenuItem* on = MenuItem::create();
    MenuItem* off = MenuItem::create();
    on->setContentSize(Size(60, 60));
    off->setContentSize(Size(60, 60));
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        {on, off});
    // Well away from the two buttons, so the taps can hit nothing but the toggle.
    toggle->setPosition(100, 800);
    m_pMenu->addChild(toggle);
    EXPECT_EQ(toggle->selectedItem(), on);
    tap(100, 800);
    tap(100, 800);
    tap(100, 800);
    // The index moves on before the call-back runs: it starts at 0, so the first tap reports 1,
    // the second wraps to 0 and the third reports 1 again.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
    EXPECT_EQ(toggle->selectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);
    // Only the selected item is a child of the toggle. The other has no parent, so the toggle
    // itself must keep it alive for its next turn.
    EXPECT_EQ(on->getParent(), nullptr);
}

TEST_F(MenuTest, AlignmentCentresItemsOnTheMenu) {
    // The column is 40 + 10 + 40 = 90 high and centred on 0, so the first item sits at 45 - 20 =
    // 25 and the second at -25.
    m_pMenu->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(m_pOk->getPosition(), Vec2(0, 25));
    EXPECT_EQ(m_pNo->getPosition(), Vec2(0, -25));
    // The row is 100 + 20 + 100 = 220 wide, so the first item sits at -110 + 50 = -60. The y
    // offsets of the column must be reset to 0.
    m_pMenu->alignItemsHorizontallyWithPadding(20);
    EXPECT_EQ(m_pOk->getPosition(), Vec2(-60, 0));
    EXPECT_EQ(m_pNo->getPosition(), Vec2(60, 0));
}

}  // namespace
