// The one log call of the engine and the game: printf-style, one line per call on
// stderr behind the application's log tag, or into a sink that tests install to read the lines.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Formats like printf and emits one line (a trailing newline in fmt is dropped).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Replaces stderr as the destination of every line; an empty function restores
// stderr. Lines may come from the texture loader thread too: calls are serialised.
void setLogSink(std::function<void(const std::string&)> sink);

// Collects every log line while it lives (tests: "was this failure reported?").
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines() const;
    // True when some line contains the text.
    bool contains(const std::string& text) const;
    void clear();

private:
    struct State;
    State* m_pState;
};

}  // namespace engine
