// The title screen's class. For now it carries only the native event bridge to
// the host activity; the title screen itself is built with the screens.
#pragma once
#include <functional>
#include <string>

class StartLayer {
public:
    // Tells the host which screen shows or that play paused/resumed, through the
    // installed native event sink. Without one the host has no such method.
    static void notifyUI(int code, std::string text);

    // Test seam: sees every event before it goes to the host; empty = none.
    static void setNotifyObserver(std::function<void(int, const std::string&)> observer);

    static bool isFirstIn;
};
