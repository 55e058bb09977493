// The scene-graph node: hierarchy ordered by z-order then insertion, transform,
// colour and opacity, life-cycle hooks, actions and scheduled selectors.
// Drawing goes through visit()/draw(); nodes never talk to GL directly.
#pragma once
#include <string>
#include <vector>
#include "Ref.h"
#include "Types.h"

namespace engine {

class Action;
class Touch;
class Scheduler;
class ActionManager;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- hierarchy -------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_vChildren; }
    size_t getChildrenCount() const { return m_vChildren.size(); }
    Node* getParent() const { return m_pParent; }
    // cleanup = stop the child's actions and selectors (it may be re-added later
    // only if cleanup was false).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void reorderChild(Node* child, int zOrder);
    // Children sorted by z-order, ties kept in insertion order.
    void sortAllChildren();

    int getZOrder() const { return m_iZOrder; }
    virtual void setZOrder(int z);
    int getTag() const { return m_iTag; }
    void setTag(int tag) { m_iTag = tag; }
    void* getUserData() const { return m_pUserData; }
    void setUserData(void* data) { m_pUserData = data; }
    Ref* getUserObject() const { return m_pUserObject; }
    void setUserObject(Ref* object);  // retained

    // ---- geometry --------------------------------------------------------
    virtual void setPosition(const Vec2& pos);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_obPosition; }
    float getPositionX() const { return m_obPosition.x; }
    float getPositionY() const { return m_obPosition.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_obPosition.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_obPosition.x, y)); }
    // Normalised anchor: (0,0) bottom left for nodes, layers, scenes and menus,
    // (0.5,0.5) for sprites, labels and menu items.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_obAnchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes ignore their anchor for positioning (their origin is
    // at their position), as a full-screen layer at (0,0) expects.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_obContentSize; }
    // Bounding box in the parent's space.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    virtual void setScale(float s);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return m_fScaleX; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_fRotationX; }
    // Rotation about the vertical axis; 180 draws the node mirrored left to right.
    virtual void setRotationY(float degrees);
    float getRotationY() const { return m_fRotationY; }
    virtual void setVisible(bool visible) { m_bVisible = visible; }
    bool isVisible() const { return m_bVisible; }

    // ---- colour and opacity ---------------------------------------------
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_tColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_uOpacity; }
    // What is drawn: own colour/opacity times the parent's displayed values when
    // the parent cascades them.
    const Color3B& getDisplayedColor() const { return m_tDisplayedColor; }
    uint8_t getDisplayedOpacity() const { return m_uDisplayedOpacity; }
    void setCascadeColorEnabled(bool on) { m_bCascadeColor = on; }
    void setCascadeOpacityEnabled(bool on) { m_bCascadeOpacity = on; }
    bool isCascadeColorEnabled() const { return m_bCascadeColor; }
    bool isCascadeOpacityEnabled() const { return m_bCascadeOpacity; }
    virtual void setOpacityModifyRGB(bool on) { m_bOpacityModifyRGB = on; }
    virtual bool isOpacityModifyRGB() const { return m_bOpacityModifyRGB; }

    // ---- life cycle ------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and selector of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return m_bRunning; }

    // ---- transforms ------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

    // ---- actions ---------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    unsigned int numberOfRunningActions();

    // ---- scheduling ------------------------------------------------------
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(SEL_SCHEDULE selector);  // every frame
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- drawing ---------------------------------------------------------
    // visit(): computes the world transform and displayed colour, draws the
    // children with negative z, itself, then the others.
    virtual void visit();
    virtual void draw();
    // The transform drawing uses; see setDrawPixelGrid.
    const AffineTransform& getWorldTransform() const { return m_tWorldTransform; }
    // Window pixels per design unit while a frame is drawn (0: no grid). With a
    // grid, an unrotated node moves on screen in whole pixels from where it was
    // first drawn (under half a pixel behind), so a board that slides a fraction
    // of a pixel a frame changes the picture once a pixel, all of it at once.
    // Touches and positions never see the grid.
    static void setDrawPixelGrid(float pixelsPerUnitX, float pixelsPerUnitY);

    // Order of arrival, used to keep equal z-orders in insertion order.
    unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }

protected:
    Node();
    void updateDisplayedColor(const Color3B& parentColor);
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool doCleanup);

    std::vector<Node*> m_vChildren;
    Node* m_pParent = nullptr;
    int m_iZOrder = 0;
    int m_iTag = -1;
    unsigned int m_uOrderOfArrival = 0;
    bool m_bReorderDirty = false;
    void* m_pUserData = nullptr;
    Ref* m_pUserObject = nullptr;

    Vec2 m_obPosition;
    Vec2 m_obAnchorPoint;
    Size m_obContentSize;
    bool m_bIgnoreAnchorPointForPosition = false;
    float m_fScaleX = 1.f, m_fScaleY = 1.f;
    float m_fRotationX = 0.f, m_fRotationY = 0.f;
    bool m_bVisible = true;

    Color3B m_tColor, m_tDisplayedColor;
    uint8_t m_uOpacity = 255, m_uDisplayedOpacity = 255;
    bool m_bCascadeColor = false, m_bCascadeOpacity = false;
    bool m_bOpacityModifyRGB = false;

    bool m_bRunning = false;
    AffineTransform m_tWorldTransform;
    // The fraction of a pixel the node keeps on the drawing grid.
    void snapToGrid(AffineTransform& t);
    float m_fGridPhaseX = 0.f, m_fGridPhaseY = 0.f, m_fGridX = 0.f, m_fGridY = 0.f;
    bool m_bGridPhaseKnown = false;

    Scheduler* m_pScheduler = nullptr;
    ActionManager* m_pActionManager = nullptr;
};

}  // namespace engine
