// Input-taking layers and the plain colour layer.
#include "Layer.h"
#include "Director.h"
#include "render/Renderer.h"

namespace engine {

namespace {
// Looked up through the Director on each call instead of being kept in the layer.
TouchDispatcher* touchDispatcher() { return Director::getInstance()->getTouchDispatcher(); }
KeypadDispatcher* keypadDispatcher() { return Director::getInstance()->getKeypadDispatcher(); }
}  // namespace

Layer::Layer() {
    // The position then places the layer's origin corner, whatever the anchor point is.
    m_bIgnoreAnchorPointForPosition = true;
    m_bCascadeColor = m_bCascadeOpacity = true;
}

bool Layer::init() {
    // The qualified call to Node::init avoids virtual dispatch, which would come straight back to
    // the most derived init.
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::onEnter() {
    // Settings made while the layer was not running were only stored; this is where they take
    // effect. The call is virtual, so a subclass such as Menu registers in its own way.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    Node::onEnter();
    if (m_bKeypadEnabled) keypadDispatcher()->addDelegate(this);
}

void Layer::onExit() {
    // Also drops a handler the layer registered by hand (say with its own
    // priority), so a layer that leaves the stage never receives touches.
    touchDispatcher()->removeDelegate(this);
    // Both removals run whatever the enabled flags say, and the flags keep their values, so the
    // next onEnter registers the layer again.
    keypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
    // Mode, priority and swallowing are handed over only at registration, so a later change needs
    // reregisterTouch. A standard handler takes no swallow flag, which leaves m_bSwallowsTouches
    // without effect in ALL_AT_ONCE mode.
    if (m_eTouchMode == ONE_BY_ONE)
        touchDispatcher()->addTargetedDelegate(this, m_iTouchPriority, m_bSwallowsTouches);
    else
        touchDispatcher()->addStandardDelegate(this, m_iTouchPriority);
}

void Layer::reregisterTouch() {
    // Nothing is registered yet in these cases; onEnter or setTouchEnabled will pick up the new
    // values.
    if (!m_bTouchEnabled || !m_bRunning) return;
    // The old entry must go first, or the layer would be added a second time beside it.
    touchDispatcher()->removeDelegate(this);
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    // The flag is stored before this test, so a layer enabled off stage gets registered when it
    // enters.
    if (!m_bRunning) return;
    if (enabled) registerWithTouchDispatcher();
    else touchDispatcher()->removeDelegate(this);
}

void Layer::setTouchMode(TouchMode mode) {
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    reregisterTouch();
}

void Layer::setTouchPriority(int priority) {
    if (m_iTouchPriority == priority) return;
    m_iTouchPriority = priority;
    reregisterTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (m_bSwallowsTouches == swallows) return;
    m_bSwallowsTouches = swallows;
    reregisterTouch();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_bKeypadEnabled == enabled) return;
    m_bKeypadEnabled = enabled;
    if (!m_bRunning) return;
    if (enabled) keypadDispatcher()->addDelegate(this);
    else keypadDispatcher()->removeDelegate(this);
}

// ---- LayerColor --------------------------------------------------------------

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() { return createWithInit<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    // A failed init has not reached autorelease, so the object is still owned here and is deleted
    // directly.
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Without a colour the layer is black with opacity 0, so it shows nothing until both are set.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must stay qualified: a plain init() would reach LayerColor::init, which calls back into this
    // method.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Has to follow Layer::init, which has already set the size to the whole window.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, m_obContentSize.height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(m_obContentSize.width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

void LayerColor::draw() {
    Renderer* renderer = Renderer::getInstance();
    // An empty or negative size draws nothing, and so does a missing renderer.
    if (!renderer || m_obContentSize.width <= 0.f || m_obContentSize.height <= 0.f) return;
    const AffineTransform& m = m_tWorldTransform;
    float w = m_obContentSize.width, h = m_obContentSize.height;
    auto vertex = [&](float x, float y) {
        // Corners are transformed to world space here, so the quad carries the layer's position,
        // scale and rotation in its vertices.
        Vec2 p = m.apply(Vec2(x, y));
        return V2F_C4B_T2F{p.x, p.y, m_tDisplayedColor.r, m_tDisplayedColor.g,
                           m_tDisplayedColor.b, m_uDisplayedOpacity, 0.f, 0.f};
    };
    // Corner order is row by row, not around the edge: for 100 x 50 it is (0,0), (100,0), (0,50),
    // (100,50). The null texture below leaves the plain vertex colour.
    Quad q{vertex(0, 0), vertex(w, 0), vertex(0, h), vertex(w, h)};
    renderer->drawQuads(nullptr, &q, 1, m_tBlendFunc);
}

}  // namespace engine
