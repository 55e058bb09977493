// The headless host's input script: any text either parses into events a
// frame loop can deliver, or is refused with a message naming its line.
#include <cmath>
#include <string>
#include "FuzzSupport.h"
#include "common/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    std::string error;
    if (!script.parse(text, error, "fuzz")) {
        FUZZ_CHECK(!error.empty() && error.compare(0, 5, "fuzz:") == 0);
        FUZZ_CHECK(script.events().empty());
        return 0;
    }
    const std::vector<InputEvent> events = script.events();
    int previous = 0;
    for (const InputEvent& ev : events) {
        FUZZ_CHECK(ev.frame >= previous);
        FUZZ_CHECK(std::isfinite(ev.x) && std::isfinite(ev.y));
        previous = ev.frame;
    }
    FUZZ_CHECK(script.lastFrame() == (events.empty() ? -1 : events.back().frame));
    // The host asks frame after frame; asking only the frames that hold events
    // must hand out every event once, in file order within a frame.
    size_t delivered = 0;
    for (const InputEvent& ev : events) {
        for (const InputEvent& got : script.takeEventsForFrame(ev.frame)) {
            FUZZ_CHECK(got.line == events[delivered].line);
            ++delivered;
        }
    }
    FUZZ_CHECK(delivered == events.size());
    FUZZ_CHECK(script.takeEventsForFrame(previous + 1).empty());
    return 0;
}
