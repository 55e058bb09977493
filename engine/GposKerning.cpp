// The GPOS pair adjustment walk: lookup list, pair subtables of format 1
// (glyph pairs) and 2 (class pairs), their coverage and class definitions.
#include "GposKerning.h"

namespace engine {
namespace {

// Big-endian reads that fail (and make every later read fail) past the end.
class Reader {
public:
    Reader(const std::vector<uint8_t>& t) : m_t(t) {}
    unsigned u16(size_t at) {
        if (at > m_t.size() || m_t.size() - at < 2) {
            m_bOk = false;
            return 0;
        }
        return static_cast<unsigned>(m_t[at] << 8 | m_t[at + 1]);
    }
    int s16(size_t at) { return static_cast<int16_t>(static_cast<uint16_t>(u16(at))); }
    bool ok() const { return m_bOk; }

private:
    const std::vector<uint8_t>& m_t;
    bool m_bOk = true;
};

// The range record (start, end, value) holding the glyph in a table of format 2
// (coverage and class definitions share the layout); false when none does.
bool findRange(Reader& r, size_t table, unsigned glyph, unsigned& start, unsigned& value) {
    int lo = 0, hi = static_cast<int>(r.u16(table + 2)) - 1;
    while (lo <= hi && r.ok()) {
        int mid = (lo + hi) / 2;
        size_t range = table + 4 + 6 * static_cast<size_t>(mid);
        start = r.u16(range);
        unsigned end = r.u16(range + 2);
        if (glyph < start) hi = mid - 1;
        else if (glyph > end) lo = mid + 1;
        else {
            value = r.u16(range + 4);
            return true;
        }
    }
    return false;
}

// The glyph's index in a coverage table, -1 when it is not covered.
int coverageIndex(Reader& r, size_t table, unsigned glyph) {
    unsigned format = r.u16(table);
    if (format == 1) {
        int lo = 0, hi = static_cast<int>(r.u16(table + 2)) - 1;
        while (lo <= hi && r.ok()) {
            int mid = (lo + hi) / 2;
            unsigned g = r.u16(table + 4 + 2 * static_cast<size_t>(mid));
            if (glyph < g) hi = mid - 1;
            else if (glyph > g) lo = mid + 1;
            else return mid;
        }
    } else if (format == 2) {
        unsigned start = 0, firstIndex = 0;
        if (findRange(r, table, glyph, start, firstIndex)) return static_cast<int>(firstIndex + glyph - start);
    }
    return -1;
}

// The glyph's class in a class definition table (0 when it is in none).
int glyphClass(Reader& r, size_t table, unsigned glyph) {
    unsigned format = r.u16(table);
    if (format == 1) {
        unsigned start = r.u16(table + 2), count = r.u16(table + 4);
        if (glyph >= start && glyph < start + count) return static_cast<int>(r.u16(table + 6 + 2 * (glyph - start)));
        return 0;
    }
    if (format == 2) {
        unsigned start = 0, cls = 0;
        return findRange(r, table, glyph, start, cls) ? static_cast<int>(cls) : 0;
    }
    return -1;
}

// One pair subtable; `done` when it answered (even with 0), as the walk stops there.
int pairAdjustment(Reader& r, size_t table, unsigned left, unsigned right, bool& done) {
    done = false;
    int covered = coverageIndex(r, table + r.u16(table + 2), left);
    if (covered < 0) return 0;
    done = true;
    unsigned format = r.u16(table);
    // Only the first glyph's x advance, the one value kerning sets.
    if (r.u16(table + 4) != 4 || r.u16(table + 6) != 0) return 0;
    if (format == 1) {
        if (static_cast<unsigned>(covered) >= r.u16(table + 8)) return 0;
        size_t set = table + r.u16(table + 10 + 2 * static_cast<size_t>(covered));
        int lo = 0, hi = static_cast<int>(r.u16(set)) - 1;
        while (lo <= hi && r.ok()) {
            int mid = (lo + hi) / 2;
            size_t pair = set + 2 + 4 * static_cast<size_t>(mid);
            unsigned second = r.u16(pair);
            if (right < second) hi = mid - 1;
            else if (right > second) lo = mid + 1;
            else return r.s16(pair + 2);
        }
        return 0;
    }
    if (format == 2) {
        int c1 = glyphClass(r, table + r.u16(table + 8), left), c2 = glyphClass(r, table + r.u16(table + 10), right);
        unsigned count1 = r.u16(table + 12), count2 = r.u16(table + 14);
        if (c1 < 0 || c2 < 0 || static_cast<unsigned>(c1) >= count1 || static_cast<unsigned>(c2) >= count2) return 0;
        return r.s16(table + 16 + 2 * (static_cast<size_t>(c1) * count2 + static_cast<size_t>(c2)));
    }
    return 0;
}

}  // namespace

int GposKerning::kerning(unsigned left, unsigned right) const {
    if (m_vTable.empty()) return 0;
    Reader r(m_vTable);
    if (r.u16(0) != 1 || r.u16(2) != 0) return 0;
    size_t lookups = r.u16(8);
    unsigned lookupCount = r.u16(lookups);
    for (unsigned i = 0; i < lookupCount && r.ok(); ++i) {
        size_t lookup = lookups + r.u16(lookups + 2 + 2 * i);
        if (r.u16(lookup) != 2) continue;  // pair adjustment only
        unsigned subtables = r.u16(lookup + 4);
        for (unsigned k = 0; k < subtables && r.ok(); ++k) {
            bool done = false;
            int value = pairAdjustment(r, lookup + r.u16(lookup + 6 + 2 * k), left, right, done);
            if (done) return r.ok() ? value : 0;
        }
    }
    return 0;
}

}  // namespace engine
