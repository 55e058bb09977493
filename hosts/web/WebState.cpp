// The page's look at the running game, for the page and its tests: the
// game-wide counters and, in a level, the state the headless --dump writes.
#include <emscripten.h>
#include <string>
#include "GameGlobals.h"
#include "common/StateDump.h"
#include "engine/FileUtils.h"

namespace {
const char* const kDumpPath = "/tmp/bubble-ark-state.json";

std::string counters() {
    return "{\"coins\":" + std::to_string(g_iCoin) + ",\"timeStands\":" + std::to_string(g_iProp_TimeStands) +
           ",\"recovery\":" + std::to_string(g_iProp_RecoveryForce) + ",\"cleanUp\":" +
           std::to_string(g_iProp_CleanUp) + ",\"through\":" + std::to_string(g_iProp_Through) +
           ",\"bomb\":" + std::to_string(g_iProp_Bomb) + ",\"chain\":" + std::to_string(g_iProp_Chain) +
           ",\"cross\":" + std::to_string(g_iProp_Cross) + "}";
}
}  // namespace

// {"counters":{...},"game":{...} or null}; the string lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ba_web_state() {
    static std::string s_json;
    std::string game = "null";
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    if (writeStateDump(kDumpPath)) {
        std::string text;
        if (fu->getFileData(kDumpPath, text) && !text.empty()) game = text;
    }
    s_json = "{\"counters\":" + counters() + ",\"game\":" + game + "}";
    return s_json.c_str();
}
