// Scene-graph behaviour: child order, anchors, bounding boxes and space
// conversions under rotation, scale and mirroring, colour/opacity cascade,
// life-cycle propagation and removal while the tree is being walked.
#include "test_core_support.h"

using namespace engine;
using coretest::CoreTest;
using coretest::ScopedAppSettings;

namespace {

// Checks node behaviour against values worked out by hand. Every case runs on the CoreTest
// fixture, which resets the engine before and after it. The ordering, transform and colour cases
// build detached nodes and read the results back without running a frame. The life-cycle and
// removal cases call runScene() first, because their callbacks need a scene that has already
// entered. Small Node subclasses override those callbacks to log them or to change the tree from
// inside. expectNear allows 1e-3 per component, as rotated and scaled coordinates carry float
// rounding.
void expectNear(const Vec2& a, const Vec2& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

TEST_F(CoreTest, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    struct Add { int z, tag; };
    // Equal z values are deliberate: ties must keep their order of arrival. Sorted, z -1 gives
    // tags 2, 5, then z 0 gives 1, 3, 6, then z 5 gives 4.
    const Add adds[] = {{0, 1}, {-1, 2}, {0, 3}, {5, 4}, {-1, 5}, {0, 6}};
    for (const Add& a : adds) {
        Node* c = Node::create();
        parent->addChild(c, a.z, a.tag);
    }
    // Reads the child list again on each call, so each expectation sees the order left by the
    // latest change.
    auto tags = [&] {
        std::vector<int> t;
        for (Node* c : parent->getChildren()) t.push_back(c->getTag());
        return t;
    };
    EXPECT_EQ(tags(), (std::vector<int>{2, 5, 1, 3, 6, 4}));
    parent->reorderChild(parent->getChildByTag(1), 0);  // goes behind its equals
    EXPECT_EQ(tags(), (std::vector<int>{2, 5, 3, 6, 1, 4}));
    // Changing z on the child itself must also re-sort the parent: tag 4 goes from last place to
    // first.
    parent->getChildByTag(4)->setZOrder(-2);
    EXPECT_EQ(tags(), (std::vector<int>{4, 2, 5, 3, 6, 1}));
    parent->removeChildByTag(5);
    EXPECT_EQ(parent->getChildByTag(5), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 5u);
}

TEST_F(CoreTest, DefaultAnchorsAndAnchorFreePositioning) {
    // When ignoresAnchor is true, the position places the node's origin instead of its anchor
    // point.
    struct Case { const char* name; Node* node; Vec2 anchor; bool ignoresAnchor; };
    const Case cases[] = {
        {"node", Node::create(), Vec2(0, 0), false},
        {"layer", Layer::create(), Vec2(0, 0), true},
        {"scene", Scene::create(), Vec2(0, 0), true},
        {"menu", Menu::create(), Vec2(0, 0), true},
        {"menu item", MenuItem::create(), Vec2(0.5f, 0.5f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.node->getAnchorPoint(), c.anchor);
        EXPECT_EQ(c.node->isIgnoreAnchorPointForPosition(), c.ignoresAnchor);
    }
    // Without a view a layer covers the application's design size.
    AppSettings app;
    app.obDesignSize = Size(300, 500);
    // Must be in force before Layer::create(), which takes its size from these settings.
    ScopedAppSettings scoped(app);
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(300, 500));
    // If the anchor counted for position, a 300 x 500 layer at (0, 0) would have its origin at
    // (-150, -250). It is ignored, so local (0, 0) stays at world (0, 0).
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    expectNear(layer->convertToWorldSpace(Vec2()), Vec2(), "layer origin stays at its position");
}

TEST_F(CoreTest, TransformsHandleRotationScaleAndMirror) {
    struct Case {
        const char* name;
        Vec2 pos, anchor;
        Size size;
        float sx, sy, rot, rotY;
        Vec2 local, world;  // local point → expected world point
        Rect box;
    };
    // Scale and rotation turn about the anchor, and a positive rotation is clockwise with y
    // pointing up. In the third case, local (40, 10) is (20, 0) from the anchor, (40, 0) after
    // scaling, (0, -40) after rotation and (100, 60) after adding the position. Its 80 x 40 box
    // becomes 40 x 80 around (100, 100). In the mirror case, (0, 5) is (-5, 0) from the anchor,
    // flips to (5, 0) and lands at (105, 0).
    const Case cases[] = {
        {"plain", {10, 20}, {0, 0}, {40, 20}, 1, 1, 0, 0, {5, 5}, {15, 25}, {10, 20, 40, 20}},
        {"centred anchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, 0, {0, 0}, {80, 90}, {80, 90, 40, 20}},
        {"scale 2 and 90 clockwise", {100, 100}, {0.5f, 0.5f}, {40, 20}, 2, 2, 90, 0, {40, 10}, {100, 60}, {80, 60, 40, 80}},
        {"non-uniform scale", {0, 0}, {0, 0}, {10, 10}, 3, 0.5f, 0, 0, {10, 10}, {30, 5}, {0, 0, 30, 5}},
        {"y-rotation 180 mirrors", {100, 0}, {0.5f, 0.5f}, {10, 10}, 1, 1, 0, 180, {0, 5}, {105, 0}, {95, -5, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.pos);
        n->setScaleX(c.sx);
        n->setScaleY(c.sy);
        n->setRotation(c.rot);
        n->setRotationY(c.rotY);
        expectNear(n->convertToWorldSpace(c.local), c.world, "to world");
        expectNear(n->convertToNodeSpace(c.world), c.local, "back to node");
        // The box is in parent space, which equals world space here because the node has no
        // parent.
        Rect b = n->boundingBox();
        expectNear(b.origin, c.box.origin, "box origin");
        EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3);
        EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3);
    }
}

TEST_F(CoreTest, NestedConversionsComposeParentTransforms) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(0.5f);
    parent->setRotation(180);
    Node* child = Node::create();
    child->setPosition(20, 40);
    child->setContentSize(Size(10, 10));
    // The AR conversions measure from the anchor, so the child's size and its centre at (5, 5) do
    // not enter the expected numbers.
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);
    // Child's anchor sits at parent-local (20, 40) → scaled (10, 20) → rotated (-10, -20).
    expectNear(child->convertToWorldSpaceAR(Vec2()), Vec2(90, 180), "anchor in world");
    expectNear(child->convertToNodeSpaceAR(Vec2(90, 180)), Vec2(), "world to anchor");
    // The same path backwards: (90, 180) minus the position is (-10, -20), rotated back (10, 20),
    // divided by 0.5 (20, 40).
    expectNear(parent->convertToNodeSpace(Vec2(90, 180)), Vec2(20, 40), "parent space");
}

TEST_F(CoreTest, ColourAndOpacityCascadeWhereEnabled) {
    Layer* layer = Layer::create();  // cascades
    Node* plain = Node::create();    // does not
    Node* leaf = Node::create();
    layer->addChild(plain);
    plain->addChild(leaf);
    layer->setOpacity(128);
    layer->setColor(Color3B(255, 128, 0));
    plain->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(plain->getDisplayedOpacity(), 128);
    // Channels multiply as fractions of 255: red 128 * 255 / 255 = 128, green 255 * 128 / 255 =
    // 128, blue 255 * 0 / 255 = 0.
    EXPECT_EQ(plain->getDisplayedColor(), Color3B(128, 128, 0));
    // The plain node is tinted by the layer but passes nothing on, so the leaf below it keeps full
    // opacity and white.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);

    Node* late = Node::create();
    late->setOpacity(128);
    layer->addChild(late);
    // 128 * 128 / 255 is 64.25, stored as 64. Removal must undo this and show the node's own 128
    // again.
    EXPECT_EQ(late->getDisplayedOpacity(), 64);  // joins the layer's fade
    layer->removeChild(late, false);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    MenuItem* item = MenuItem::create();
    Node* picture = Node::create();
    item->addChild(picture);
    item->setOpacity(0);
    EXPECT_EQ(picture->getDisplayedOpacity(), 0);
}

// Logs after calling the base class, which passes the event to the children first; that is why a
// child's entry precedes its parent's. pLog is used without a null check, so it must be set before
// the node enters a scene.
class LifeNode : public Node {
public:
    coretest::EventLog* pLog = nullptr;
    std::string strName;
    static LifeNode* make(coretest::EventLog* log, const std::string& name) {
        LifeNode* n = new LifeNode();
        n->init();
        n->autorelease();
        n->pLog = log;
        n->strName = name;
        return n;
    }
    void onEnter() override { Node::onEnter(); pLog->add(strName + ".enter"); }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        pLog->add(strName + ".done");
    }
    void onExit() override { Node::onExit(); pLog->add(strName + ".exit"); }
};

TEST_F(CoreTest, LifeCycleReachesChildrenAddedBeforeAndAfterEntering) {
    coretest::EventLog log;
    Scene* scene = runScene();
    LifeNode* a = LifeNode::make(&log, "a");
    // Neither node is running yet, so this logs nothing until "a" joins the scene.
    a->addChild(LifeNode::make(&log, "a1"));
    scene->addChild(a);
    // The scene has finished entering, so addChild() delivers both events at once, without a
    // frame. The whole subtree enters before any node gets "done".
    EXPECT_EQ(log.joined(), "a1.enter,a.enter,a1.done,a.done");
    EXPECT_TRUE(a->isRunning());
    log.vEvents.clear();
    a->removeFromParent();
    EXPECT_EQ(log.joined(), "a1.exit,a.exit");
}

class Remover : public Node {
public:
    Node* pVictim = nullptr;
    int iUpdates = 0;
    void update(float) override {
        ++iUpdates;
        if (pVictim) pVictim->removeFromParentAndCleanup(true);
        // Comes last because it may drop the last reference to this node; no member is touched
        // afterwards.
        removeFromParentAndCleanup(true);
    }
};

TEST_F(CoreTest, NodesMayRemoveThemselvesAndSiblingsFromTheirUpdate) {
    Scene* scene = runScene();
    long baseline = Ref::liveCount();
    Remover* first = new Remover();
    first->init();
    first->autorelease();
    Remover* second = new Remover();
    second->init();
    second->autorelease();
    first->pVictim = second;
    scene->addChild(first);
    scene->addChild(second);
    first->scheduleUpdate();
    second->scheduleUpdate();  // removed by the first before its turn
    int* secondUpdates = &second->iUpdates;
    EXPECT_EQ(*secondUpdates, 0);
    frame();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Both nodes are destroyed within that one frame, so first, second and secondUpdates must not
    // be read from here on.
    EXPECT_EQ(Ref::liveCount(), baseline);
    // More frames would expose a stale scheduler entry for either node.
    frames(3);
}

TEST_F(CoreTest, RemovingAllChildrenWhileOneRemovesASiblingOnExit) {
    class Grabby : public Node {
    public:
        Node* pOther = nullptr;
        void onExit() override {
            Node::onExit();
            // The sibling may already have been detached, hence the parent check. Otherwise this
            // shortens the child list while removeAllChildren() is still working on it.
            if (pOther && pOther->getParent()) pOther->removeFromParent();
        }
    };
    Scene* scene = runScene();
    Grabby* g = new Grabby();
    g->init();
    g->autorelease();
    Node* other = Node::create();
    g->pOther = other;
    scene->addChild(g);
    scene->addChild(other);
    // A third child leaves work to do after the nested removal, so a walk that loses its place
    // would show up.
    scene->addChild(Node::create());
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frame();
}

}  // namespace
