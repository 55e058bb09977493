// The native entry points every host calls: the first start with its surface, a
// re-created surface, and the end of the run. The host hands the launch request
// over before the first start.
#pragma once
#include "common/SceneRegistry.h"

class AppDelegate;

// The launch request for the next first start (set by the host before nativeInit).
void setLaunchOptions(const LaunchOptions& options);
const LaunchOptions& getLaunchOptions();

// First call: a GL view of width x height, a new application delegate, launch.
// Any later call while the director still has its view means the surface was
// re-created: GL resources are rebuilt, "event_come_to_foreground" is posted and
// the running scene simply continues.
void nativeInit(int width, int height);
// The first-start branch alone: a new delegate and its launch, whose first scene
// is the one the launch options name. On the GL view the director already has
// (hosts that attach their own view before launching).
void startApplication();
// Ends the run: the delegate goes and the game and the engine are back to their
// state at load (resetApplication).
void nativeShutdown();
AppDelegate* getAppDelegate();

// The trip to the background and back that every host makes: the application's
// handler once it has launched (before that only the frame loop stops and
// starts), and on the way out any unsaved settings written, since a host in
// the background may be ended without another call.
void enterAppBackground(bool launched = true);
void enterAppForeground(bool launched = true);
