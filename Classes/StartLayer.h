// The title screen's class. For now it carries only the native event bridge to
// the host activity; the title screen itself is built with the screens.
#pragma once
#include <functional>
#include <string>

class StartLayer {
public:
    // Tells the host which screen shows or that play paused/resumed. Without a
    // Java VM (desktop, headless, web) the host has no such method.
    static void notifyUI(int code, std::string text);

    // The Java VM handed over when the library was loaded (Android only).
    static void setJavaVM(void* vm);
    // Test seam: sees every event before it goes to the host; empty = none.
    static void setNotifyObserver(std::function<void(int, const std::string&)> observer);

    static bool isFirstIn;
};
