// Pair kerning from a font's GPOS table (pair adjustment lookups, the x advance
// of the first glyph), read as stb_truetype read it before the labels moved to
// FreeType, whose own kerning call knows only the old 'kern' table. Every
// offset is checked against the table: a damaged table gives no kerning.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GposKerning {
public:
    // Takes the raw table; an empty one kerns nothing.
    void setTable(std::vector<uint8_t> table) { m_vTable = std::move(table); }
    bool empty() const { return m_vTable.empty(); }
    // The adjustment of the pair in font units (0 when the table has none).
    int kerning(unsigned leftGlyph, unsigned rightGlyph) const;

private:
    std::vector<uint8_t> m_vTable;
};

}  // namespace engine
