// Loads the two bundled rounded fonts through FreeType once per process.
#include "ArtFonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace art {

namespace {
const char* kTitleFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const char* kBodyFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    // The handle is kept for the whole process, because the cached faces belong to it.
    return lib;
}

cairo_font_face_t* load(const char* path) {
    FT_Face face = nullptr;
    if (!library() || FT_New_Face(library(), path, 0, &face) != 0) {
        std::fprintf(stderr, "artgen: cannot load font file %s\n", path);
        return nullptr;
    }
    // Cairo does not take over the FT_Face, which must outlive the font face made from it, so it
    // is not released here.
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}
}  // namespace

const char* fontPath(FontKind kind) { return kind == FontKind::Title ? kTitleFont : kBodyFont; }

cairo_font_face_t* fontFace(FontKind kind) {
    // A failed load is cached as null too, so it is reported once and not tried again.
    static cairo_font_face_t* title = load(kTitleFont);
    static cairo_font_face_t* body = load(kBodyFont);
    return kind == FontKind::Title ? title : body;
}

// Whichever kind is asked for first runs both loads.
bool fontsAvailable() { return fontFace(FontKind::Title) && fontFace(FontKind::Body); }

}  // namespace art
