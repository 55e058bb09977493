// `bubble-ark --dump FILE`: the running game's state (JSON) written when a run ends.
#pragma once
#include <functional>
#include <string>

// Installed by registerAppScenes (the gameplay scene's writer); false when
// nothing could be written (no writer, or the writer failed).
using StateDumpWriter = std::function<bool(const std::string& path)>;
void setStateDumpWriter(StateDumpWriter writer);
bool writeStateDump(const std::string& path);
