// The application delegate: launch (display settings and the first scene), the
// trips to the background and back, and the native entry every host calls with
// its surface size. Scenes are found by name in a small registry so that each
// screen registers itself from its own file.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "engine/Director.h"

namespace engine {
class Scene;
}

// What the host asks the first scene to be (command line: --scene, --story, --level).
struct LaunchOptions {
    std::string scene;  // empty: the first registered of "logo", "game", "showcase"
    int story = 1, level = 1;
};

using SceneFactory = std::function<engine::Scene*(const LaunchOptions&)>;

// Registering a name twice replaces the factory.
void registerSceneFactory(const std::string& name, SceneFactory factory);
bool hasSceneFactory(const std::string& name);
std::vector<std::string> registeredSceneNames();
// nullptr (and a log line) for an unknown name or a factory that fails.
engine::Scene* createSceneByName(const std::string& name, const LaunchOptions& options);

// Writes the running game's state (JSON) when a run ends: `bubble-ark --dump FILE`.
// The gameplay scene installs the writer from its own file; false when nothing
// could be written (no writer, or the writer failed).
using StateDumpWriter = std::function<bool(const std::string& path)>;
void setStateDumpWriter(StateDumpWriter writer);
bool writeStateDump(const std::string& path);

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The launch request for the next first start (set by the host before nativeInit).
    static void setLaunchOptions(const LaunchOptions& options);
    static const LaunchOptions& getLaunchOptions();
    // Name of the scene the launch will run for the current options and registry.
    static std::string firstSceneName();
};

// Writing the coins, props and equipment flags to the user database happens here
// on every trip to the background; the user data store is not part of the game
// yet, so this writes nothing for now.
void saveUserDataOnEnterBackground();

// The native initialisation entry. First call: a GL view of width x height, a new
// application delegate, launch. Any later call while the director still has its
// view means the surface was re-created: GL resources are rebuilt,
// "event_come_to_foreground" is posted and the running scene simply continues.
void nativeInit(int width, int height);
// The first-start branch alone: a new delegate and its launch, on the GL view the
// director already has (hosts that attach their own view before launching).
void startApplication();
// Ends the run: the director and the delegate are destroyed (hosts and tests).
void nativeShutdown();
AppDelegate* getAppDelegate();
