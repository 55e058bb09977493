// What the application tells the engine about itself at start-up: the name of
// its data directory, its log tag, its design size and its fallback fonts.
// Every field left empty or zero keeps the engine's neutral default.
#pragma once
#include <string>
#include <vector>
#include "Types.h"

namespace engine {

struct AppSettings {
    // Directory below the user's data home ($XDG_DATA_HOME or ~/.local/share)
    // that becomes the writable directory; empty: "engine-app".
    std::string strDataDirName;
    // Prefix of every log line on stderr ("tag: text"); empty: the bare line.
    std::string strLogTag;
    // Design size the director reports while no view gives one; zero: 0 x 0
    // (a view's own frame size then stands in as soon as there is one).
    Size obDesignSize;
    // Font files tried in order when a label's font name does not resolve:
    // asset names or absolute paths; empty: no fallback, such labels draw nothing.
    std::vector<std::string> vFallbackFonts;
};

// Hosts call this once, before anything else touches the engine. The values
// belong to the process: resetEngine() keeps them.
void setAppSettings(const AppSettings& settings);
const AppSettings& getAppSettings();

}  // namespace engine
