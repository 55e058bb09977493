// The page's end screen, shown through the page script's baGameEnded.
#include "web/WebEndPage.h"
#include <emscripten.h>
#include "engine/Log.h"
#include "web/WebStorage.h"

void showWebEndPage() {
    static bool s_bShown = false;
    if (s_bShown) return;
    s_bShown = true;
    syncWebStorageIfDirty();
    engine::log("web: the game has ended; the page offers to play again");
    EM_ASM({
        if (typeof Module['baGameEnded'] === 'function') Module['baGameEnded']();
    });
}
