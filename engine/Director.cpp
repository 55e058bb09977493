// The director's frame loop and scene switching, the window/design mapping of
// GLView, and the application singleton.
#include "Director.h"
#include <algorithm>
#include "ActionManager.h"
#include "AppSettings.h"
#include "KeypadDispatcher.h"
#include "Log.h"
#include "Scene.h"
#include "Scheduler.h"
#include "Touch.h"
#include "TouchDispatcher.h"
#include "Transition.h"
#include "render/Renderer.h"

namespace engine {

namespace {
// Turns the host's frames and window input into scene updates. Scene calls only queue a change:
// they put the scene on the stack and in m_pNextScene, and the next mainLoop() carries out the
// switch before it ticks the scheduler, draws and drains the pool. The stack, the pending slot and
// the running slot each hold their own reference, so one scene may be retained several times.
// Touches enter through GLView, are mapped from window pixels to design units, and reach the
// dispatcher owned by the director.
Director* s_pDirector = nullptr;
constexpr float kMaxFrameDelta = 1.f / 20.f;
// Counts fingers held at the same time, not touches per call.
constexpr size_t kMaxActiveTouches = 10;

// The cap of 16 rounds ends the loop even when some destructor autoreleases a new object every
// time.
void drainPool() {
    // Destructors may autorelease more objects; drain until nothing is left.
    for (int i = 0; i < 16 && AutoreleasePool::getInstance()->size() > 0; ++i)
        AutoreleasePool::getInstance()->clear();
}
}  // namespace

// ---- GLView ----------------------------------------------------------------------

GLView* GLView::create(int frameWidth, int frameHeight) {
    GLView* view = new GLView();
    view->setFrameSize(frameWidth, frameHeight);
    // The pool owns the new view, so whoever keeps it past the next drain has to retain it, as
    // setOpenGLView does.
    view->autorelease();
    return view;
}

GLView::~GLView() {
    // Fingers still down hold the reference taken by new in handleTouchesBegin.
    for (auto& kv : m_mapTouches) kv.second->release();
}

void GLView::setFrameSize(int width, int height) {
    m_obFrameSize = Size((float)std::max(0, width), (float)std::max(0, height));
    // The first usable frame size doubles as the design size until one is set. Later resizes leave
    // it alone: start at 800x600, resize to 1600x1200, and the design stays 800x600 with a scale
    // of 2.
    if (m_obDesignSize.width <= 0.f || m_obDesignSize.height <= 0.f) m_obDesignSize = m_obFrameSize;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // The scale getters divide by these values, so a bad size is refused whole and the earlier
    // size and policy stay.
    if (width <= 0.f || height <= 0.f) {
        log("GLView: design resolution %gx%g ignored", width, height);
        return;
    }
    m_obDesignSize = Size(width, height);
    m_ePolicy = policy;
}

float GLView::getScaleX() const {
    if (m_obDesignSize.width <= 0.f || m_obFrameSize.width <= 0.f) return 1.f;
    float sx = m_obFrameSize.width / m_obDesignSize.width;
    float sy = m_obFrameSize.height / m_obDesignSize.height;
    // With a 1280x720 frame and a 960x640 design, sx is 1.333 and sy is 1.125. SHOW_ALL takes
    // 1.125 so the whole design fits, NO_BORDER takes 1.333 so the frame is filled, and EXACT_FIT
    // stretches each axis by its own factor.
    switch (m_ePolicy) {
        case ResolutionPolicy::SHOW_ALL: return std::min(sx, sy);
        case ResolutionPolicy::NO_BORDER: return std::max(sx, sy);
        default: return sx;
    }
}

float GLView::getScaleY() const {
    if (m_obDesignSize.height <= 0.f || m_obFrameSize.height <= 0.f) return 1.f;
    float sx = m_obFrameSize.width / m_obDesignSize.width;
    float sy = m_obFrameSize.height / m_obDesignSize.height;
    // The two uniform policies must choose the same factor here as in getScaleX, or the picture
    // would be distorted; only the default case differs.
    switch (m_ePolicy) {
        case ResolutionPolicy::SHOW_ALL: return std::min(sx, sy);
        case ResolutionPolicy::NO_BORDER: return std::max(sx, sy);
        default: return sy;
    }
}

Rect GLView::getViewport() const {
    float w = m_obDesignSize.width * getScaleX();
    float h = m_obDesignSize.height * getScaleY();
    // Centres the scaled design in the frame. For 1280x720 and 960x640, SHOW_ALL gives 1080x720 at
    // x = 100, leaving side bars; NO_BORDER gives 1280x853.3 at y = -66.7, so the top and bottom
    // fall outside the window.
    return Rect((m_obFrameSize.width - w) / 2.f, (m_obFrameSize.height - h) / 2.f, w, h);
}

Vec2 GLView::getVisibleOrigin() const {
    // Only NO_BORDER crops the design; under the other policies all of it is visible from (0, 0).
    if (m_ePolicy != ResolutionPolicy::NO_BORDER) return Vec2();
    Size v = getVisibleSize();
    // In the 1280x720 example the visible part is 960x540 of 960x640, so it starts at (0, 50).
    return Vec2((m_obDesignSize.width - v.width) / 2.f, (m_obDesignSize.height - v.height) / 2.f);
}

Size GLView::getVisibleSize() const {
    if (m_ePolicy != ResolutionPolicy::NO_BORDER) return m_obDesignSize;
    return Size(m_obFrameSize.width / getScaleX(), m_obFrameSize.height / getScaleY());
}

Vec2 GLView::screenToDesign(float screenX, float screenY) const {
    Rect vp = getViewport();
    float glY = m_obFrameSize.height - screenY;  // window y runs down, design y up
    // Undoes the viewport offset, then the scale. With SHOW_ALL in the 1280x720 example, the
    // window centre (640, 360) becomes (480, 320). Nothing is clamped: a touch in the left bar at
    // x = 50 gives a design x of about -44.
    return Vec2((screenX - vp.origin.x) / getScaleX(), (glY - vp.origin.y) / getScaleY());
}

void GLView::handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]) {
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        if (m_mapTouches.count(ids[i])) continue;  // a finger cannot go down twice
        // Fingers accepted earlier in this same call are already in the map and count towards the
        // limit.
        if (m_mapTouches.size() >= kMaxActiveTouches) {
            log("GLView: more than %zu fingers down; touch %d ignored", kMaxActiveTouches, ids[i]);
            continue;
        }
        // The map owns this reference until the finger is lifted or cancelled; the vector only
        // borrows the pointer.
        Touch* t = new Touch();
        Vec2 p = screenToDesign(xs[i], ys[i]);
        t->setTouchInfo(ids[i], p.x, p.y);
        m_mapTouches[ids[i]] = t;
        touches.push_back(t);
    }
    if (!touches.empty()) Director::getInstance()->getTouchDispatcher()->touchesBegan(touches, nullptr);
}

void GLView::handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]) {
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        auto it = m_mapTouches.find(ids[i]);
        // Skips ids that were refused at touch down or have already ended.
        if (it == m_mapTouches.end()) continue;
        Vec2 p = screenToDesign(xs[i], ys[i]);
        it->second->setTouchInfo(ids[i], p.x, p.y);
        touches.push_back(it->second);
    }
    if (!touches.empty()) Director::getInstance()->getTouchDispatcher()->touchesMoved(touches, nullptr);
}

namespace {
// Shared ending for lifted and cancelled fingers; only the dispatcher call differs.
void finishTouches(std::map<int, Touch*>& active, int num, const int ids[], const float xs[],
                   const float ys[], const GLView* view, bool cancelled) {
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        auto it = active.find(ids[i]);
        if (it == active.end()) continue;
        Vec2 p = view->screenToDesign(xs[i], ys[i]);
        it->second->setTouchInfo(ids[i], p.x, p.y);
        touches.push_back(it->second);
        // Leaves the map before the dispatch, so a handler that feeds in a new touch with this id
        // is not refused. It also makes a repeated id in one batch count once. The map's reference
        // now belongs to the local vector.
        active.erase(it);
    }
    if (touches.empty()) return;
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    if (cancelled) d->touchesCancelled(touches, nullptr);
    else d->touchesEnded(touches, nullptr);
    // Released only after the dispatch, so the handlers get live objects; one that keeps a touch
    // must retain it.
    for (Touch* t : touches) t->release();
}
}  // namespace

void GLView::handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]) {
    finishTouches(m_mapTouches, num, ids, xs, ys, this, false);
}

void GLView::handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]) {
    finishTouches(m_mapTouches, num, ids, xs, ys, this, true);
}

// ---- Director ----------------------------------------------------------------------

Director* Director::getInstance() {
    if (!s_pDirector) s_pDirector = new Director();
    return s_pDirector;
}

Director::Director() {
    m_pScheduler = new Scheduler();
    m_pActionManager = new ActionManager();
    m_pScheduler->setActionManager(m_pActionManager);
    m_pTouchDispatcher = new TouchDispatcher();
    m_pKeypadDispatcher = new KeypadDispatcher();
}

Director::~Director() {
    delete m_pTouchDispatcher;
    delete m_pKeypadDispatcher;
    // Unlinked first, so the scheduler does not point at a released action manager while it is
    // being released itself.
    m_pScheduler->setActionManager(nullptr);
    m_pActionManager->release();
    m_pScheduler->release();
    ENGINE_SAFE_RELEASE(m_pGLView);
}

void Director::purge() {
    // Reads the pointer directly, because getInstance() would create a director just to destroy
    // it.
    Director* d = s_pDirector;
    if (!d) {
        drainPool();
        return;
    }
    if (d->m_pRunningScene) {
        Scene* running = d->m_pRunningScene;
        // Cleared before the exit callbacks, so getRunningScene() already returns null inside
        // them; the local pointer carries the reference.
        d->m_pRunningScene = nullptr;
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        // Set before cleanup() so that code asking isSendCleanupToScene() during it gets true.
        d->m_bSendCleanupToScene = true;
        running->cleanup();
        running->release();
    }
    ENGINE_SAFE_RELEASE_NULL(d->m_pNextScene);
    // The running scene is usually on the stack as well, so its cleanup() can be called again
    // here; the stack's own reference has kept it alive.
    for (Scene* s : d->m_vSceneStack) {
        s->cleanup();
        s->release();
    }
    d->m_vSceneStack.clear();
    d->m_pScheduler->unscheduleAll();
    d->m_pActionManager->removeAllActions();
    d->m_pTouchDispatcher->removeAllDelegates();
    d->m_pKeypadDispatcher->removeAllDelegates();
    // Drained while s_pDirector is still set, so destructors that ask for the director reach this
    // one.
    drainPool();
    s_pDirector = nullptr;
    delete d;
    drainPool();
}

void Director::setOpenGLView(GLView* view) {
    if (view == m_pGLView) return;
    // Retains the new view before letting go of the old; either may be null.
    ENGINE_SAFE_RETAIN(view);
    ENGINE_SAFE_RELEASE(m_pGLView);
    m_pGLView = view;
}

// ---- scenes ------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: no scene");
        return;
    }
    // Once a scene is running or queued, a second run request acts as a replacement.
    if (m_pRunningScene || !m_vSceneStack.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    // Lifts an earlier stopAnimation(), without which mainLoop() would never pick up the queued
    // scene.
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: no scene");
        return;
    }
    if (m_vSceneStack.empty()) {
        pushScene(scene);
        return;
    }
    m_bSendCleanupToScene = true;
    // Taken before the old top is released, so replacing a scene with itself cannot drop its last
    // reference. This one is for the stack, the second retain for the pending slot.
    scene->retain();
    m_vSceneStack.back()->release();
    m_vSceneStack.back() = scene;
    scene->retain();
    // When several changes arrive before the next frame, the last wins and the earlier pending
    // scene never enters.
    ENGINE_SAFE_RELEASE(m_pNextScene);
    m_pNextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // The covered scene will exit but skip cleanup(), since a later pop brings it back.
    m_bSendCleanupToScene = false;
    scene->retain();
    m_vSceneStack.push_back(scene);
    scene->retain();
    ENGINE_SAFE_RELEASE(m_pNextScene);
    m_pNextScene = scene;
}

void Director::popScene() {
    if (m_vSceneStack.empty()) return;
    m_vSceneStack.back()->release();
    m_vSceneStack.pop_back();
    // Popping the last scene ends the application; no switch is queued, so the running scene stays
    // until purge().
    if (m_vSceneStack.empty()) {
        end();
        return;
    }
    m_bSendCleanupToScene = true;
    Scene* top = m_vSceneStack.back();
    top->retain();
    ENGINE_SAFE_RELEASE(m_pNextScene);
    m_pNextScene = top;
}

void Director::setNextScene() {
    Scene* next = m_pNextScene;  // this reference becomes the running one
    m_pNextScene = nullptr;
    // A change that arrives while a fade runs cuts the fade short: its incoming
    // scene becomes the running one and leaves below like any other, instead of
    // staying on stage (touch handlers, selectors) with nobody to end it.
    if (TransitionScene* fade = dynamic_cast<TransitionScene*>(m_pRunningScene)) {
        // If the next scene is the fade's own incoming one, the switch is the normal end of the
        // fade and nothing is cut short.
        if (next != fade->getInScene()) {
            Scene* shown = fade->getInScene();
            // The fade may hold the last reference, so the scene is retained before the fade goes;
            // this reference becomes the running slot's.
            shown->retain();
            fade->abandon();
            fade->release();
            m_pRunningScene = shown;
        }
    }
    // Tested after the swap above: a fade that was cut short no longer counts, so its scene gets
    // the exit calls and the next one gets its enter calls.
    bool runningIsTransition = dynamic_cast<TransitionScene*>(m_pRunningScene) != nullptr;
    bool newIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;

    // A transition takes over the outgoing scene's exit itself.
    if (!newIsTransition && m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        // Skipped after pushScene, which expects to find the scene intact on return.
        if (m_bSendCleanupToScene) m_pRunningScene->cleanup();
    }
    if (m_pRunningScene) m_pRunningScene->release();
    m_pRunningScene = next;
    // After a transition the incoming scene is already on stage.
    if (!runningIsTransition && m_pRunningScene) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void Director::end() { m_bEnded = true; }

// ---- the frame -----------------------------------------------------------------------

void Director::stopAnimation() { m_bInvalid = true; }

void Director::startAnimation() { m_bInvalid = false; }

void Director::pause() { m_bPaused = true; }

void Director::resume() { m_bPaused = false; }

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) m_dAnimationInterval = seconds;
}

void Director::mainLoop(float dt) {
    // Ended or stopped, the loop still drains the pool so objects do not pile up; a queued scene
    // keeps waiting.
    if (m_bEnded || m_bInvalid) {
        AutoreleasePool::getInstance()->clear();
        return;
    }
    // A stall never turns into one giant step.
    if (!(dt >= 0.f)) dt = 0.f;
    // Negative and NaN steps are already 0 here, because the negated comparison catches both. A dt
    // of 0.4 becomes 0.05, while 0.016 passes unchanged.
    m_fDeltaTime = std::min(dt, kMaxFrameDelta);
    // The one place where scenes are switched: callbacks in the update or draw below can ask for a
    // change without losing the scene they run in.
    if (m_pNextScene) setNextScene();
    // Pausing holds back actions and selectors only; scene changes and drawing go on.
    if (!m_bPaused) m_pScheduler->update(m_fDeltaTime);
    drawScene();
    ++m_uTotalFrames;
    // Last, so objects autoreleased during the update survive the draw.
    AutoreleasePool::getInstance()->clear();
}

void Director::drawScene() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer) return;
    Size design = getWinSize();
    Size frame = getWinSizeInPixels();
    renderer->beginFrame(design, (int)frame.width, (int)frame.height, m_tClearColor);
    // Gives nodes the number of frame pixels per design unit on each axis; the size check avoids
    // dividing by zero.
    if (renderer->wantsPixelGrid() && design.width > 0.f && design.height > 0.f)
        Node::setDrawPixelGrid(frame.width / design.width, frame.height / design.height);
    if (m_pRunningScene) m_pRunningScene->visit();
    // Switched off again so the grid does not affect visits made outside this frame.
    Node::setDrawPixelGrid(0.f, 0.f);
    renderer->endFrame();
}

void Director::setGLDefaultValues() {}

// ---- sizes ---------------------------------------------------------------------------

Size Director::getWinSize() const {
    if (m_pGLView) {
        Size s = m_pGLView->getDesignResolutionSize();
        if (s.width > 0.f && s.height > 0.f) return s;
    }
    // No view yet (tests, the first frames of a host): the application's size.
    return getAppSettings().obDesignSize;
}

Size Director::getWinSizeInPixels() const {
    if (m_pGLView) {
        Size s = m_pGLView->getFrameSize();
        if (s.width > 0.f && s.height > 0.f) return s;
    }
    // With no usable frame size, one design unit counts as one pixel.
    return getWinSize();
}

Size Director::getVisibleSize() const {
    return m_pGLView ? m_pGLView->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return m_pGLView ? m_pGLView->getVisibleOrigin() : Vec2();
}

Vec2 Director::convertToGL(const Vec2& screenPoint) const {
    if (m_pGLView) return m_pGLView->screenToDesign(screenPoint.x, screenPoint.y);
    // Without a view there is no scale to undo, only the y flip: at a height of 640, y = 100
    // becomes 540.
    return Vec2(screenPoint.x, getWinSize().height - screenPoint.y);
}

// ---- Application ---------------------------------------------------------------------

Application* Application::s_pInstance = nullptr;

Application::Application() { s_pInstance = this; }

Application::~Application() {
    // Destroying an older application must not clear the pointer to one constructed later.
    if (s_pInstance == this) s_pInstance = nullptr;
}

Application* Application::getInstance() { return s_pInstance; }

}  // namespace engine
