// Where the game's events for the host activity go (which screen shows, play
// paused or resumed). The host that can deliver them installs a sink; the game
// never knows how they travel.
#pragma once
#include <string>

class NativeEventSink {
public:
    virtual ~NativeEventSink() = default;
    // Delivers one event; false when the host has no method to receive it.
    virtual bool onNativeEvent(int code, const std::string& text) = 0;
};

// The sink stays the caller's; nullptr (the start) means the host has no such
// method, as on the desktop and headless; the Android host installs one that
// calls its activity, the browser one that hands the events to the page.
void setNativeEventSink(NativeEventSink* sink);
NativeEventSink* getNativeEventSink();
// Without a sink there is nobody to tell, on every screen change: the game says so once a
// run. True the first time it is asked since the start, a reset or a new sink.
bool takeNoSinkNotice();
void resetNativeEventNotice();
