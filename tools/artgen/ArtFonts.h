// Rounded free fonts loaded from their files (not by system name) so text renders the same everywhere.
#pragma once

#include <cairo.h>

namespace art {

enum class FontKind { Title, Body };

// Title: Comfortaa Bold (headlines, signs); Body: Quicksand Bold (labels, small text).
cairo_font_face_t* fontFace(FontKind kind);
const char* fontPath(FontKind kind);
bool fontsAvailable();

}  // namespace art
