// One TrueType font read through FreeType, a parser made for files from
// anywhere: a damaged or cut font fails to open or gives no glyph, never a read
// out of bounds. Metrics are in font units; glyphs are rasterised unhinted.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "GposKerning.h"

struct FT_FaceRec_;

namespace engine {

// A glyph's coverage (0-255, one byte a pixel, rows top first) and where its
// top-left pixel lies from the pen: x0 to the right, y0 downwards from the baseline.
struct GlyphBitmap {
    int iX0 = 0, iY0 = 0, iWidth = 0, iHeight = 0;
    std::vector<uint8_t> vPixels;
};

class FontFace {
public:
    FontFace() = default;
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Takes the file's bytes; false (with `error` saying why) when FreeType
    // cannot read them as a scalable font with at least one glyph.
    bool open(std::string data, std::string& error);

    int unitsPerEm() const { return m_iUnitsPerEm; }
    // hhea's ascender (positive), descender (negative) and line gap.
    int ascent() const { return m_iAscent; }
    int descent() const { return m_iDescent; }
    int lineGap() const { return m_iLineGap; }
    // Advance of a code point and the kerning of a pair (GPOS pair positioning,
    // else the 'kern' table), in font units.
    int advance(uint32_t codePoint);
    int kerning(uint32_t left, uint32_t right);
    // The glyph at `pixelsPerEm`, its outline moved `shiftX` pixels (0-1) to the
    // right before rasterising; false when it has no outline or cannot be loaded.
    bool render(uint32_t codePoint, float pixelsPerEm, float shiftX, GlyphBitmap& out);

private:
    unsigned glyphIndex(uint32_t codePoint);

    std::string m_strData;  // FreeType reads the face from these bytes while it lives
    FT_FaceRec_* m_pFace = nullptr;
    int m_iUnitsPerEm = 0, m_iAscent = 0, m_iDescent = 0, m_iLineGap = 0;
    std::map<uint32_t, int> m_mapAdvances;
    GposKerning m_tGpos;
};

}  // namespace engine
