// Log line formatting and the switchable destination (stderr or a test sink).
#include "Log.h"
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include "AppSettings.h"

namespace engine {
namespace {

// A local static is built on first use, so logging also works from static initialisers in other
// source files.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& sinkSlot() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

void log(const char* fmt, ...) {
    if (!fmt) return;
    char stackBuf[1024];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The first vsnprintf uses up args; a second pass over the same arguments needs this copy.
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, fmt, args);
    va_end(args);
    std::string line;
    // A formatting error still logs something: the raw format text.
    if (n < 0) {
        line = fmt;
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        // n excludes the terminator, so 1023 characters still fit the buffer while 1024 take the
        // branch below.
        line.assign(stackBuf, static_cast<size_t>(n));
    } else {
        // One extra byte for the terminator vsnprintf writes, cut off again afterwards.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&line[0], line.size(), fmt, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

    // Held while the line is written, so lines from several threads do not mix. A sink runs under
    // this lock and must not call log or setLogSink itself.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkSlot()) {
        sinkSlot()(line);
    } else {
        const std::string& tag = getAppSettings().strLogTag;
        if (tag.empty())
            std::fprintf(stderr, "%s\n", line.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", tag.c_str(), line.c_str());
    }
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : m_pState(new State) {
    // The sink captures the state pointer rather than the LogCapture object.
    State* state = m_pState;
    setLogSink([state](const std::string& line) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Taking the sink out waits for a line being delivered, so no call can still use the state
    // when it is deleted. It restores stderr, not a sink installed earlier.
    setLogSink(nullptr);
    delete m_pState;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    // Returns a copy made under the lock; lines logged later do not appear in it.
    return m_pState->lines;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    for (const auto& l : m_pState->lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->lines.clear();
}

}  // namespace engine
