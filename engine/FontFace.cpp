// FreeType behind FontFace: one library instance for the process, faces read
// from memory, advances cached per code point.
#include "FontFace.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <cmath>

namespace engine {
namespace {
// Opens a font from bytes held in memory, then answers metric queries in font units and rasterises
// single glyphs to 8-bit coverage. A successful open must come first, since the other methods hand
// m_pFace to FreeType unchecked. Advances and kerning are asked for unscaled, so the size that
// render sets on the shared face does not affect them.
FT_Library library() {
    static FT_Library s_library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return s_library;
}

std::string errorText(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text ? text : "FreeType error " + std::to_string(error);
}
}  // namespace

FontFace::~FontFace() {
    // This body runs before the members are destroyed, so m_strData still holds the font bytes
    // while FreeType closes the face.
    if (m_pFace) FT_Done_Face(m_pFace);
}

bool FontFace::open(std::string data, std::string& error) {
    m_strData = std::move(data);
    if (!library()) {
        error = "FreeType could not start";
        return false;
    }
    FT_Error e = FT_New_Memory_Face(library(), reinterpret_cast<const FT_Byte*>(m_strData.data()),
                                    static_cast<FT_Long>(m_strData.size()), 0, &m_pFace);
    if (e != 0) {
        m_pFace = nullptr;
        error = errorText(e);
        return false;
    }
    // On this failure the face stays in m_pFace, and the destructor releases it.
    if (!FT_IS_SCALABLE(m_pFace) || m_pFace->units_per_EM == 0 || m_pFace->num_glyphs < 1) {
        error = "no scalable glyphs";
        return false;
    }
    m_iUnitsPerEm = m_pFace->units_per_EM;
    m_iAscent = m_pFace->ascender;
    m_iDescent = m_pFace->descender;
    // FreeType's height is ascender - descender + line gap.
    m_iLineGap = std::max(0, m_pFace->height - (m_iAscent - m_iDescent));
    FT_ULong length = 0;
    // The call with a null buffer only asks for the table's length; the second one fills the
    // buffer. A font without GPOS still opens, and kerning then falls back.
    if (FT_Load_Sfnt_Table(m_pFace, TTAG_GPOS, 0, nullptr, &length) == 0 && length > 0 && length < (1u << 24)) {
        std::vector<uint8_t> gpos(length);
        if (FT_Load_Sfnt_Table(m_pFace, TTAG_GPOS, 0, gpos.data(), &length) == 0) m_tGpos.setTable(std::move(gpos));
    }
    return true;
}

unsigned FontFace::glyphIndex(uint32_t codePoint) { return FT_Get_Char_Index(m_pFace, codePoint); }

int FontFace::advance(uint32_t codePoint) {
    auto it = m_mapAdvances.find(codePoint);
    if (it != m_mapAdvances.end()) return it->second;
    FT_Fixed adv = 0;
    // With FT_LOAD_NO_SCALE the result is in plain font units, not 16.16, hence the bare cast
    // below. A failure is cached as 0.
    if (FT_Get_Advance(m_pFace, glyphIndex(codePoint), FT_LOAD_NO_SCALE, &adv) != 0) adv = 0;
    int units = static_cast<int>(adv);
    m_mapAdvances[codePoint] = units;
    return units;
}

int FontFace::kerning(uint32_t left, uint32_t right) {
    // A font with pair positioning kerns by it; the 'kern' table is the fallback.
    if (!m_tGpos.empty()) return m_tGpos.kerning(glyphIndex(left), glyphIndex(right));
    if (!FT_HAS_KERNING(m_pFace)) return 0;
    FT_Vector kern{0, 0};
    if (FT_Get_Kerning(m_pFace, glyphIndex(left), glyphIndex(right), FT_KERNING_UNSCALED, &kern) != 0) return 0;
    return static_cast<int>(kern.x);
}

bool FontFace::render(uint32_t codePoint, float pixelsPerEm, float shiftX, GlyphBitmap& out) {
    out = GlyphBitmap();
    // Sizes are 26.6 fixed point: 12.5 pixels become 800. At 72 dpi one point is one pixel.
    FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(pixelsPerEm * 64.f));
    if (size < 1 || FT_Set_Char_Size(m_pFace, 0, size, 72, 72) != 0) return false;
    if (FT_Load_Glyph(m_pFace, glyphIndex(codePoint), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = m_pFace->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // The shift must precede rendering, which replaces the outline with a bitmap; 0.25 pixels
    // become 16 units.
    FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(std::lround(shiftX * 64.f)), 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return false;
    out.iX0 = slot->bitmap_left;
    // bitmap_top counts upwards from the baseline, so 9 becomes -9 here.
    out.iY0 = -slot->bitmap_top;
    out.iWidth = static_cast<int>(bm.width);
    out.iHeight = static_cast<int>(bm.rows);
    out.vPixels.resize(static_cast<size_t>(out.iWidth) * static_cast<size_t>(out.iHeight));
    for (int y = 0; y < out.iHeight; ++y) {
        // Source rows are pitch bytes apart, while the output rows are packed at iWidth.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy(row, row + out.iWidth, out.vPixels.begin() + static_cast<ptrdiff_t>(y) * out.iWidth);
    }
    return true;
}

}  // namespace engine
