// The application's identity handed to the engine at start-up.
#include "common/AppIdentity.h"
#include "engine/AppSettings.h"

void applyAppIdentity() {
    engine::AppSettings s;
    s.strDataDirName = "bubble-ark";
    s.strLogTag = "bubble-ark";
    s.obDesignSize = engine::Size(540.f, 960.f);  // portrait design space of every screen
    // The game's own font first; the system ones keep labels readable on a
    // development machine whose asset tree has none.
    s.vFallbackFonts = {"fonts/DefaultFont.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    engine::setAppSettings(s);
}
