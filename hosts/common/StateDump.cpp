// The one state-dump writer of the process.
#include "common/StateDump.h"
#include "engine/Log.h"

namespace {
// Holds one replaceable writer and forwards each dump request to it, passing back its result; with
// no writer installed, a request is logged and answered false.
StateDumpWriter& dumpWriter() {
    static StateDumpWriter s_writer;
    return s_writer;
}
}  // namespace

void setStateDumpWriter(StateDumpWriter writer) { dumpWriter() = std::move(writer); }

bool writeStateDump(const std::string& path) {
    if (!dumpWriter()) {
        engine::log("no state to dump: the running scenes have no state writer (%s not written)", path.c_str());
        return false;
    }
    return dumpWriter()(path);
}
