// The native entry: the delegate's one instance, the surface hand-over, and the
// first scene taken from the hosts' registry.
#include "common/NativeEntry.h"
#include <memory>
#include "AppDelegate.h"
#include "GameReset.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/render/GLResources.h"
#include "engine/render/Renderer.h"
#include "engine/UserDefault.h"

using namespace engine;

namespace {

// Starts, resumes and ends the application for a host, holding the launch options and the one
// delegate in function-local statics. The host stores its options first; nativeInit or
// startApplication then builds the delegate, whose first scene is looked up by name from them.
// With a view already present, nativeInit refreshes GL state instead of launching again.
LaunchOptions& launchOptions() {
    static LaunchOptions s_options;
    return s_options;
}

std::unique_ptr<AppDelegate>& delegateSlot() {
    static std::unique_ptr<AppDelegate> s_delegate;
    return s_delegate;
}

void launch(GLView* view) {
    // Set before the delegate launches; the lambda reads the stored options when it is called, not
    // here.
    AppDelegate::setFirstSceneFactory([] {
        const LaunchOptions& options = launchOptions();
        return createSceneByName(firstSceneName(options), options);
    });
    delegateSlot().reset(new AppDelegate(view));
    delegateSlot()->applicationDidFinishLaunching();
}

}  // namespace

void setLaunchOptions(const LaunchOptions& options) { launchOptions() = options; }
const LaunchOptions& getLaunchOptions() { return launchOptions(); }

void nativeInit(int width, int height) {
    Director* director = Director::getInstance();
    if (director->getOpenGLView()) {
        // A re-created surface: every GL object of the old context is gone.
        if (Renderer::getInstance()) reloadAllGLResources();
        // Posted after the reload, so observers find the GL resources rebuilt.
        NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
        director->setGLDefaultValues();
        return;
    }
    launch(GLView::create(width, height));
}

void startApplication() { launch(nullptr); }

void nativeShutdown() {
    // The whole run goes back to its state at load, scenes before the delegate,
    // as when the process ends.
    resetApplication();
    delegateSlot().reset();
}

AppDelegate* getAppDelegate() { return delegateSlot().get(); }

void enterAppBackground(bool launched) {
    if (AppDelegate* app = getAppDelegate(); app && launched)
        app->applicationDidEnterBackground();
    else
        engine::Director::getInstance()->stopAnimation();
    // Runs on both paths above, so settings changed before the launch are written too.
    if (engine::UserDefault::getInstance()->isDirty()) engine::UserDefault::getInstance()->flush();
}

void enterAppForeground(bool launched) {
    if (AppDelegate* app = getAppDelegate(); app && launched)
        app->applicationWillEnterForeground();
    else
        engine::Director::getInstance()->startAnimation();
}
