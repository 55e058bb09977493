// Scripted input for headless runs and tests: one event per line,
// "FRAME down|move|up X Y" (design coordinates) or "FRAME key back|menu";
// '#' starts a comment, blank lines are skipped.
#pragma once
#include <string>
#include <vector>

struct InputEvent {
    enum Type { TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP, KEY_BACK, KEY_MENU };
    int frame = 0;  // delivered just before this frame (0-based) runs
    Type type = TOUCH_DOWN;
    float x = 0.f, y = 0.f;
    int line = 0;  // source line, for messages
};

class InputScript {
public:
    // False with error = "<source>:<line>: <what is wrong>" for the first bad line.
    bool parse(const std::string& text, std::string& error, const std::string& sourceName = "input");
    bool loadFile(const std::string& path, std::string& error);

    // Events in file order; a stable sort keeps that order within one frame.
    const std::vector<InputEvent>& events() const { return m_vEvents; }
    // Events of one frame, consumed in order by a cursor (frames must be asked in
    // increasing order).
    std::vector<InputEvent> takeEventsForFrame(int frame);
    int lastFrame() const;

private:
    std::vector<InputEvent> m_vEvents;
    size_t m_uCursor = 0;
};
