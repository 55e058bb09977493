// C++ side of the IndexedDB-backed writable directory.
#include "web/WebStorage.h"
#include <emscripten.h>

namespace {
void (*s_pfnReady)() = nullptr;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void ba_web_storage_ready() {
    if (void (*ready)() = s_pfnReady) {
        // Cleared before the call, so a repeated signal does nothing and a callback set by ready()
        // itself is not wiped afterwards.
        s_pfnReady = nullptr;
        ready();
    }
}

const char* webDataDir() { return "/data"; }

// The callback is stored before the page is asked to mount.
void mountWebStorage(void (*onReady)()) {
    s_pfnReady = onReady;
    EM_ASM({ Module['baStorage'].mount(function() { Module['_ba_web_storage_ready'](); }); });
}

void syncWebStorageIfDirty() {
    EM_ASM({ Module['baStorage'].syncIfDirty(); });
}
