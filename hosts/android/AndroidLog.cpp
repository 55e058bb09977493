// The logcat sink of the engine's log.
#include "android/AndroidLog.h"
#include "engine/Log.h"
#ifdef __ANDROID__
#include <android/log.h>
#endif

// Sends the engine's log lines to logcat at info priority; the static flag makes every call after
// the first return without reinstalling.
void sendLogToLogcat() {
#ifdef __ANDROID__
    static bool s_bInstalled = false;
    if (s_bInstalled) return;
    s_bInstalled = true;
    engine::setLogSink([](const std::string& line) {
        __android_log_print(ANDROID_LOG_INFO, "BubbleArk", "%s", line.c_str());
    });
#endif
}
