// TrueType labels rendered through FreeType (unhinted, as the fonts were drawn)
// into a white-on-alpha texture. Fonts are read once per file and kept for the
// run; a font that cannot be read gives way to the next of the fallbacks.
#include "LabelTTF.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>
#include "AppSettings.h"
#include "FileUtils.h"
#include "FontFace.h"
#include "Log.h"
#include "Texture2D.h"

namespace engine {

// A font file as read: its face when FreeType could read it.
struct LoadedFont {
    FontFace tFace;
    // Stays false for a font that failed to load; the entry is cached all the same.
    bool bOk = false;
};

namespace {

// Owns every loaded font. Pointers handed out by fontForFile() point into it and are dead after
// purgeFontCache().
std::map<std::string, std::unique_ptr<LoadedFont>>& loadedFonts() {
    static std::map<std::string, std::unique_ptr<LoadedFont>> s_fonts;
    return s_fonts;
}

// Failures are remembered too: a bad file is read and logged once, and later calls get null from
// the map until the cache is purged.
LoadedFont* fontForFile(const std::string& path) {
    auto& s_fonts = loadedFonts();
    auto it = s_fonts.find(path);
    if (it != s_fonts.end()) return it->second->bOk ? it->second.get() : nullptr;
    auto f = std::make_unique<LoadedFont>();
    std::string data, error = "empty or unreadable file";
    if (FileUtils::getInstance()->getFileData(path, data) && !data.empty()) f->bOk = f->tFace.open(std::move(data), error);
    if (!f->bOk) log("LabelTTF: font '%s' cannot be read (%s)", path.c_str(), error.c_str());
    // The pointer is taken before the move below, which leaves f empty.
    LoadedFont* out = f->bOk ? f.get() : nullptr;
    s_fonts[path] = std::move(f);
    return out;
}

// Gathers the low bits of the lead byte, then six from each continuation byte: C3 A9 starts with 3
// and gives (3 << 6) | 0x29 = 233. A byte that can't start a character becomes '?' and is stepped
// over alone.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        uint32_t cp = '?';
        size_t len = 1;
        if (c < 0x80) cp = c;
        else if ((c >> 5) == 6) { cp = c & 0x1f; len = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0f; len = 3; }
        else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
        // A sequence cut short by the end of the string gives one '?' for all that remains.
        if (i + len > s.size()) { out.push_back('?'); break; }
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = (unsigned char)s[i + k];
            // Only the bytes before the offending one are consumed, so that byte is decoded
            // afresh: E2 41 42 gives '?', 'A', 'B'.
            if ((cc >> 6) != 2) { cp = '?'; len = k; break; }
            cp = (cp << 6) | (cc & 0x3f);
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Font units become pixels through scale. A next of 0 marks the end of a line, where nothing is
// left to kern against. Measuring and drawing both use this, so the pen travels exactly the width
// that alignment was worked out from.
float advanceOf(FontFace& f, float scale, uint32_t cp, uint32_t next) {
    float w = f.advance(cp) * scale;
    if (next) w += f.kerning(cp, next) * scale;
    return w;
}

float widthOf(FontFace& f, float scale, const std::vector<uint32_t>& line) {
    float w = 0.f;
    for (size_t i = 0; i < line.size(); ++i)
        w += advanceOf(f, scale, line[i], i + 1 < line.size() ? line[i + 1] : 0);
    return w;
}

// Splits at newlines, then wraps greedily at spaces (or inside a word that is
// wider than the box on its own).
std::vector<std::vector<uint32_t>> layoutLines(FontFace& f, float scale,
                                               const std::vector<uint32_t>& text, float maxWidth) {
    // Starting with one line means the result is never empty. Dropping '\r' makes a CRLF break the
    // line once.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : text) {
        if (cp == '\n') lines.emplace_back();
        else if (cp != '\r') lines.back().push_back(cp);
    }
    if (maxWidth <= 0.f) return lines;
    std::vector<std::vector<uint32_t>> out;
    for (auto& line : lines) {
        std::vector<uint32_t> cur;
        size_t i = 0;
        while (i < line.size()) {
            size_t j = i;
            while (j < line.size() && line[j] != ' ') ++j;
            // Empty where two spaces meet; the trial then grows by a space alone, so a double gap
            // inside a line keeps its width.
            std::vector<uint32_t> word(line.begin() + i, line.begin() + j);
            std::vector<uint32_t> trial = cur;
            if (!trial.empty()) trial.push_back(' ');
            trial.insert(trial.end(), word.begin(), word.end());
            // An empty row takes the word even when it is too wide, since pushing cur first would
            // only add a blank row.
            if (widthOf(f, scale, trial) <= maxWidth || cur.empty()) {
                cur = trial;
                // A lone word too wide for the box is cut where it overflows.
                while (cur.size() > 1 && widthOf(f, scale, cur) > maxWidth) {
                    // The cut moves back from the end but never below one character, so each pass
                    // removes something and the loop ends even in a box narrower than a single
                    // glyph. The remainder stays in cur, and following words may join it.
                    size_t cut = cur.size() - 1;
                    while (cut > 1 && widthOf(f, scale, std::vector<uint32_t>(cur.begin(), cur.begin() + cut)) > maxWidth) --cut;
                    out.emplace_back(cur.begin(), cur.begin() + cut);
                    cur.erase(cur.begin(), cur.begin() + cut);
                }
            } else {
                out.push_back(cur);
                cur = word;
            }
            i = j + 1;
        }
        // Pushed even when empty, so a blank line in the text keeps its height.
        out.push_back(cur);
    }
    return out;
}

}  // namespace

LabelTTF::LabelTTF() = default;

// Labels hold no font pointers, as each render looks its font up again. Failed entries go too, so
// a file that could not be read gets another try.
void LabelTTF::purgeFontCache() { loadedFonts().clear(); }

size_t LabelTTF::getCachedFontCount() { return loadedFonts().size(); }

LabelTTF::~LabelTTF() {
    // The reload function captures this label, and the texture can outlive it if someone else
    // holds a reference.
    if (m_pTexture) m_pTexture->setReloadFunction(nullptr);
}

LabelTTF* LabelTTF::create() {
    auto* l = new LabelTTF();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::CENTER, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment,
                           TextVAlignment vAlignment) {
    auto* l = new LabelTTF();
    if (l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LabelTTF::init() { return initWithString("", "", 12.f); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment,
                              TextVAlignment vAlignment) {
    // The qualified call matters: a plain init() would come back here through the override and
    // never end.
    if (!Sprite::init()) return false;
    m_strText = text;
    m_strFontName = fontName;
    // A size of zero or less becomes 12, whereas setFontSize() ignores such a value and keeps the
    // current one.
    m_fFontSize = fontSize > 0.f ? fontSize : 12.f;
    m_obDimensions = dimensions;
    m_eHAlign = hAlignment;
    m_eVAlign = vAlignment;
    // Comes last because rendering reads all the fields set above.
    updateTexture();
    return true;
}

namespace {
// The font files a name may mean, in the order they are tried: the name itself
// when it names a .ttf (as given, then under fonts/), then the fallbacks.
std::vector<std::string> fontCandidates(const std::string& fontName) {
    FileUtils* fu = FileUtils::getInstance();
    std::vector<std::string> names, found;
    // The ending is compared case-sensitively and needs something before it: "a.ttf" passes, while
    // ".ttf" and "a.TTF" go straight to the fallbacks.
    if (fontName.size() > 4 && fontName.compare(fontName.size() - 4, 4, ".ttf") == 0) {
        names.push_back(fontName);
        names.push_back("fonts/" + fontName);
    }
    for (const std::string& f : getAppSettings().vFallbackFonts) names.push_back(f);
    for (const std::string& c : names) {
        std::string full = fu->fullPathForFilename(c);
        // Names are compared by full path, so a fallback that is the same file as the requested
        // font is tried once.
        if (fu->isFileExist(full) && std::find(found.begin(), found.end(), full) == found.end()) found.push_back(full);
    }
    return found;
}
}  // namespace

// Goes by existence alone without opening the file, so a damaged font can be named here while
// fontForName() draws with a later candidate.
std::string LabelTTF::resolveFontFile(const std::string& fontName) {
    std::vector<std::string> found = fontCandidates(fontName);
    return found.empty() ? std::string() : found.front();
}

// The first candidate that reads as a font; a damaged one is passed over with a
// line saying which font takes its place.
LoadedFont* LabelTTF::fontForName(const std::string& fontName) {
    std::string skipped;
    for (const std::string& path : fontCandidates(fontName)) {
        if (LoadedFont* font = fontForFile(path)) {
            if (!skipped.empty()) log("LabelTTF: '%s' is damaged, drawing with %s", skipped.c_str(), path.c_str());
            return font;
        }
        // Only the first failure is kept: the font that would have been preferred.
        if (skipped.empty()) skipped = path;
    }
    return nullptr;
}

void LabelTTF::setString(const std::string& text) {
    if (text == m_strText) return;
    m_strText = text;
    updateTexture();
}

void LabelTTF::setFontSize(float size) {
    if (size <= 0.f || size == m_fFontSize) return;
    m_fFontSize = size;
    updateTexture();
}

void LabelTTF::setFontName(const std::string& name) {
    if (name == m_strFontName) return;
    m_strFontName = name;
    updateTexture();
}

// Renders on each call, even for unchanged dimensions; the two alignment setters do the same.
void LabelTTF::setDimensions(const Size& dimensions) {
    m_obDimensions = dimensions;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment a) {
    m_eHAlign = a;
    updateTexture();
}

void LabelTTF::setVerticalAlignment(TextVAlignment a) {
    m_eVAlign = a;
    updateTexture();
}

// The texture object is made once and refilled on later changes. The reference from new is dropped
// after setTexture(), leaving the sprite's own to keep it alive. The reload function renders from
// the label's current fields, so no pixel copy has to be kept.
void LabelTTF::updateTexture() {
    if (!m_pTexture) {
        auto* tex = new Texture2D();
        setTexture(tex);
        tex->release();
        tex->setReloadFunction([this](Texture2D* t) { renderInto(t); });
    }
    // Stays 0x0 when nothing was rendered, so pixels left from an earlier text are not shown.
    Size size;
    if (renderInto(m_pTexture)) size = m_pTexture->getContentSize();
    setTextureRect(Rect(0, 0, size.width, size.height));
}

// Renders the text into the texture; an empty text or a missing font leaves a
// zero-sized label (false): it draws nothing but keeps its text.
bool LabelTTF::renderInto(Texture2D* texture) {
    LoadedFont* font = fontForName(m_strFontName);
    std::vector<uint32_t> text = decodeUtf8(m_strText);
    if (!font || text.empty()) {
        if (!font) log("LabelTTF: no font for '%s'", m_strFontName.c_str());
        // With a box of at least 1x1 the label still takes up its space, as a fully transparent
        // texture.
        if (m_obDimensions.width < 1.f || m_obDimensions.height < 1.f) return false;
        const int w = (int)std::ceil(m_obDimensions.width), h = (int)std::ceil(m_obDimensions.height);
        std::vector<uint8_t> blank((size_t)w * (size_t)h, 0);
        texture->initWithAlpha(blank.data(), w, h);
        return true;
    }
    FontFace& f = font->tFace;
    const float scale = m_fFontSize / (float)f.unitsPerEm();
    const int ascent = f.ascent(), descent = f.descent(), gap = f.lineGap();
    // The descent is negative below the baseline, so subtracting it adds height. At size 32 with
    // 2048 units per em, ascent 1900, descent -500 and no gap, 2400 / 64 = 37.5 is rounded up to
    // 38 pixels.
    const float lineHeight = std::ceil((ascent - descent + gap) * scale);
    auto lines = layoutLines(f, scale, text, m_obDimensions.width);

    float maxW = 0.f;
    for (auto& l : lines) maxW = std::max(maxW, widthOf(f, scale, l));
    // A given box wins over the measured text, in each direction separately. At least one pixel is
    // kept, even for a text without width.
    const int texW = std::max(1, (int)std::ceil(m_obDimensions.width > 0.f ? m_obDimensions.width : maxW));
    const float textH = lineHeight * (float)lines.size();
    const int texH = std::max(1, (int)std::ceil(m_obDimensions.height > 0.f ? m_obDimensions.height : textH));
    std::vector<uint8_t> alpha((size_t)texW * (size_t)texH, 0);

    float top = 0.f;
    // Negative when the text is taller than the box: 76 pixels in 30 give -23, and the rows
    // outside are clipped below.
    if (m_eVAlign == TextVAlignment::CENTER) top = (texH - textH) * 0.5f;
    else if (m_eVAlign == TextVAlignment::BOTTOM) top = texH - textH;

    GlyphBitmap glyph;
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        const float w = widthOf(f, scale, line);
        float x = 0.f;
        if (m_eHAlign == TextHAlignment::CENTER) x = (texW - w) * 0.5f;
        else if (m_eHAlign == TextHAlignment::RIGHT) x = texW - w;
        const float baseline = top + (float)li * lineHeight + ascent * scale;
        for (size_t i = 0; i < line.size(); ++i) {
            // The glyph is rendered at the pen's fraction of a pixel and placed at its whole part:
            // 10.75 splits into 0.75 and 10. With floor, -0.25 splits into 0.75 and -1, so the
            // fraction is never negative.
            if (f.render(line[i], m_fFontSize, x - std::floor(x), glyph)) {
                const int gw = glyph.iWidth, gh = glyph.iHeight;
                const int ox = (int)std::floor(x) + glyph.iX0, oy = (int)std::lround(baseline) + glyph.iY0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int ty = oy + gy;
                    if (ty < 0 || ty >= texH) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int tx = ox + gx;
                        if (tx < 0 || tx >= texW) continue;
                        uint8_t& dst = alpha[(size_t)ty * texW + tx];
                        // The larger value wins, so the empty margin of one glyph's bitmap does
                        // not erase a neighbour it overlaps.
                        dst = std::max(dst, glyph.vPixels[(size_t)gy * gw + gx]);
                    }
                }
            }
            // Outside the render check, so a character without a bitmap still moves the pen.
            x += advanceOf(f, scale, line[i], i + 1 < line.size() ? line[i + 1] : 0);
        }
    }
    texture->initWithAlpha(alpha.data(), texW, texH);
    return true;
}

}  // namespace engine
