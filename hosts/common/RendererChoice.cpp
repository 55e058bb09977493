// Renderer names and the environment variable that picks one.
#include "common/RendererChoice.h"
#include <cstdlib>
#include "engine/Log.h"

// Converts between RendererChoice and its three names, and reads the same names from the
// environment with a caller's fallback. Matching is exact, so "GL" is refused and out keeps its
// value.
bool parseRendererChoice(const std::string& text, RendererChoice& out) {
    if (text == "auto") out = RendererChoice::Auto;
    else if (text == "gl") out = RendererChoice::GL;
    else if (text == "software") out = RendererChoice::Software;
    else return false;
    return true;
}

const char* rendererChoiceName(RendererChoice choice) {
    switch (choice) {
        case RendererChoice::GL: return "gl";
        case RendererChoice::Software: return "software";
        default: return "auto";
    }
}

RendererChoice rendererChoiceFromEnvironment(RendererChoice fallback) {
    const char* env = std::getenv("BA_RENDERER");
    // A variable set to an empty string counts as unset, with no log line.
    if (!env || !*env) return fallback;
    RendererChoice choice;
    // choice starts uninitialized, so it is read only after a successful parse.
    if (parseRendererChoice(env, choice)) return choice;
    engine::log("BA_RENDERER=\"%s\" names no renderer (auto, gl, software); using %s", env,
                rendererChoiceName(fallback));
    return fallback;
}
