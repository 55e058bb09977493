// The engine's log on Android: every line goes to logcat under the app's tag,
// where `adb logcat` and a crash report find it (stderr goes nowhere there).
#pragma once

// Installs the logcat sink once; off the device the lines stay on stderr.
void sendLogToLogcat();
