// Parser of the input script format; strict, so a typo never silently drops a tap.
#include "common/InputScript.h"
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Turns script text into InputEvents sorted by frame and hands them out as frames pass. loadFile
// reads the bytes and passes them to parse, which replaces the event list and rewinds the cursor.
// takeEventsForFrame then moves that cursor forward through the sorted list, so a script plays
// once per parse.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol leaves errno alone on success, so an older error would otherwise reject a good
    // number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // strtof also accepts "nan" and "inf", and a huge number becomes infinity; the finite check
    // refuses them all.
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

bool InputScript::parse(const std::string& text, std::string& error, const std::string& sourceName) {
    m_vEvents.clear();
    m_uCursor = 0;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Clearing the events here means a bad line leaves an empty script, not the part read before
    // it.
    auto fail = [&](const std::string& what) {
        error = sourceName + ":" + std::to_string(lineNo) + ": " + what + " in \"" + raw + "\"";
        m_vEvents.clear();
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Keeps the carriage return of a CRLF file out of the line quoted in errors.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Without a '#', find gives npos and substr keeps the whole line.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;

        InputEvent ev;
        ev.line = lineNo;
        if (!parseInt(w[0], ev.frame)) return fail("the frame must be a whole number >= 0");
        if (w.size() < 2) return fail("missing event (down, move, up or key)");
        const std::string& kind = w[1];
        if (kind == "down" || kind == "move" || kind == "up") {
            if (w.size() != 4) return fail("expected FRAME " + kind + " X Y");
            if (!parseFloat(w[2], ev.x) || !parseFloat(w[3], ev.y)) return fail("X and Y must be numbers");
            ev.type = kind == "down" ? InputEvent::TOUCH_DOWN
                      : kind == "move" ? InputEvent::TOUCH_MOVE : InputEvent::TOUCH_UP;
        } else if (kind == "key") {
            if (w.size() != 3) return fail("expected FRAME key back|menu");
            if (w[2] == "back")
                ev.type = InputEvent::KEY_BACK;
            else if (w[2] == "menu")
                ev.type = InputEvent::KEY_MENU;
            else
                return fail("unknown key \"" + w[2] + "\" (back or menu)");
        } else {
            return fail("unknown event \"" + kind + "\" (down, move, up or key)");
        }
        m_vEvents.push_back(ev);
    }
    // takeEventsForFrame relies on this order. Frames 5, 2, 5 become 2, 5, 5 with the two 5s as
    // written, so a down stays ahead of its up.
    std::stable_sort(m_vEvents.begin(), m_vEvents.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    error.clear();
    return true;
}

bool InputScript::loadFile(const std::string& path, std::string& error) {
    struct stat st;
    // A directory may open as a stream and read as an empty script, so it is refused here; a
    // missing path falls through to the open check below.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "input script " + path + " is not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read input script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), error, path);
}

// Events of skipped frames come late instead of being lost: with events at 3 and 5, asking for 6
// returns both.
std::vector<InputEvent> InputScript::takeEventsForFrame(int frame) {
    std::vector<InputEvent> out;
    while (m_uCursor < m_vEvents.size() && m_vEvents[m_uCursor].frame <= frame) {
        out.push_back(m_vEvents[m_uCursor]);
        ++m_uCursor;
    }
    return out;
}

// The last event has the highest frame because parse sorted them; -1 means no events.
int InputScript::lastFrame() const { return m_vEvents.empty() ? -1 : m_vEvents.back().frame; }
