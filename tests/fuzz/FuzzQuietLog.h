// The engine's log, silenced for fuzzing (targets that link the engine).
#pragma once
#include <cstdlib>
#include <string>
#include "engine/Log.h"

namespace fuzz {

// Log lines cost more than most inputs take to run; BA_FUZZ_LOG=1 keeps them
// (for looking at one input).
inline void quietLog() {
    const char* keep = std::getenv("BA_FUZZ_LOG");
    if (!keep || std::string(keep) != "1") engine::setLogSink([](const std::string&) {});
}

}  // namespace fuzz
