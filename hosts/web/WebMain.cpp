// The bubble-ark page's entry: the options from the page's address, the saved
// data read back from IndexedDB, then the game on the canvas.
#include <emscripten.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "engine/Log.h"
#include "web/WebEventSink.h"
#include "web/WebHost.h"
#include "web/WebOptions.h"
#include "web/WebStorage.h"

namespace {
WebHost* s_pHost = nullptr;
WebEventSink s_tSink;

// "?scene=game&..." of the page's address.
std::string pageQuery() {
    int size = EM_ASM_INT({ return lengthBytesUTF8(window.location.search || "") + 1; });
    std::string query(static_cast<size_t>(size), '\0');
    EM_ASM({ stringToUTF8(window.location.search || "", $0, $1); }, &query[0], size);
    query.resize(std::strlen(query.c_str()));
    return query;
}

void onStorageReady() {
    s_pHost->start();
    syncWebStorageIfDirty();
}
}  // namespace

int main() {
    // The game's log on the page's console as plain lines, not as warnings,
    // from the first line on (the address's options are read next).
    engine::setLogSink([](const std::string& line) { std::printf("bubble-ark: %s\n", line.c_str()); });
    WebOptions options = parseWebOptions(pageQuery());
    setNativeEventSink(&s_tSink);
    s_pHost = new WebHost(options);  // lives as long as the page
    std::string error;
    if (!s_pHost->open(error)) {
        engine::log("web: %s", error.c_str());
        EM_ASM({ if (Module['baFailed']) Module['baFailed'](UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    mountWebStorage(onStorageReady);
    // The frame loop starts once the saved data is back; main returns and the
    // page keeps the module alive.
    emscripten_exit_with_live_runtime();
    return 0;
}
