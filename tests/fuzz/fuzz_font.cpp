// TrueType fonts: whatever the file holds, FreeType either refuses it (the
// label then draws with the next fallback font) or gives metrics and glyphs
// that stay inside their bitmaps, and a label laid out with it, wrapped in a
// box and drawn, stays within its texture.
#include <string>
#include "EngineWorld.h"
#include "FuzzQuietLog.h"
#include "FuzzSupport.h"
#include "engine/AppSettings.h"
#include "engine/FontFace.h"
#include "engine/LabelTTF.h"

using namespace engine;

namespace {
std::string s_path;
fuzz::EngineWorld* s_world = nullptr;
const uint32_t kCodePoints[] = {'A', 'g', ' ', '>', 0xe9, 0x4e2d, 0x1f600, 0};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    s_path = fuzz::scratchDir("font") + "font.ttf";
    AppSettings settings = getAppSettings();
    settings.vFallbackFonts = {s_path};
    setAppSettings(settings);
    s_world = new fuzz::EngineWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FontFace face;
    std::string error;
    if (face.open(std::string(reinterpret_cast<const char*>(data), size), error)) {
        FUZZ_CHECK(face.unitsPerEm() > 0);
        GlyphBitmap glyph;
        for (uint32_t cp : kCodePoints) {
            face.advance(cp);
            face.kerning(cp, 'V');
            for (float px : {1.f, 26.f, 200.f})
                if (face.render(cp, px, 0.5f, glyph))
                    FUZZ_CHECK(glyph.vPixels.size() == static_cast<size_t>(glyph.iWidth) * glyph.iHeight);
        }
    }
    fuzz::writeFile(s_path, data, size);
    LabelTTF::purgeFontCache();
    if (LabelTTF* label = LabelTTF::create("file not exist >>\nAgV \xc3\xa9", "Arial", 26, Size(120, 90),
                                           TextHAlignment::CENTER, TextVAlignment::CENTER)) {
        s_world->scene()->addChild(label);
        s_world->frames(1);
        label->removeFromParent();
    }
    return 0;
}
