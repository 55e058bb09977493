// Image-font labels: one quad per character, cut from a sheet of equal cells.
#include "LabelAtlas.h"
#include "Log.h"
#include "Texture2D.h"
#include "TextureCache.h"

namespace engine {

// Turns a text into textured quads in two stages. A change of text, sheet or cell size goes
// through applyString(), which keeps the text, the content size and m_vQuads in step; these quads
// stay in the label's own space and untinted. draw() then works on a copy, moves it to world
// space, tints it and hands it to the renderer. Characters are single bytes here, so a multi-byte
// UTF-8 character takes several cells.
LabelAtlas::LabelAtlas() = default;

LabelAtlas::~LabelAtlas() { ENGINE_SAFE_RELEASE(m_pTexture); }

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               unsigned int itemWidth, unsigned int itemHeight,
                               unsigned int startCharMap) {
    auto* l = new LabelAtlas();
    if (l->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

// A missing glyph sheet still gives a label: it keeps its text and size, draws nothing.
bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile,
                                unsigned int itemWidth, unsigned int itemHeight,
                                unsigned int startCharMap) {
    Texture2D* tex = TextureCache::getInstance()->addImage(charMapFile);
    if (!tex) log("LabelAtlas: glyph sheet '%s' missing, label draws nothing", charMapFile.c_str());
    return initWithString(text, tex, itemWidth, itemHeight, startCharMap);
}

bool LabelAtlas::initWithString(const std::string& text, Texture2D* texture, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The new texture is retained before the old one is released: when both are the same, the
    // reverse order could destroy it in between.
    ENGINE_SAFE_RETAIN(texture);
    ENGINE_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    m_uItemWidth = itemWidth;
    m_uItemHeight = itemHeight;
    m_uStartChar = startCharMap;
    applyString(text);  // a new texture or cell size: the quads are rebuilt whatever the text
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    // Counters set their text every frame: the glyph quads are rebuilt only for
    // a new text.
    if (text != m_strText) applyString(text);
}

void LabelAtlas::applyString(const std::string& text) {
    m_strText = text;
    setContentSize(Size((float)(text.size() * m_uItemWidth), (float)m_uItemHeight));
    updateQuads();
}

void LabelAtlas::updateQuads() {
    m_vQuads.clear();
    if (!m_pTexture || m_uItemWidth == 0 || m_uItemHeight == 0) return;
    const unsigned int texW = (unsigned int)m_pTexture->getPixelsWide();
    const unsigned int texH = (unsigned int)m_pTexture->getPixelsHigh();
    // Whole cells only, so a partial cell at the right or bottom edge is ignored. The check below
    // also keeps the modulo by columns from dividing by zero.
    const unsigned int columns = texW / m_uItemWidth, rows = texH / m_uItemHeight;
    if (columns == 0 || rows == 0) return;
    const float iw = (float)m_uItemWidth, ih = (float)m_uItemHeight;
    for (size_t k = 0; k < m_strText.size(); ++k) {
        // Without the cast a byte above 127 would be negative where char is signed, and turn into
        // a huge index.
        const unsigned int ch = (unsigned char)m_strText[k];
        if (ch < m_uStartChar) continue;
        const unsigned int cell = ch - m_uStartChar;
        if (cell >= columns * rows) continue;  // not in the sheet: a gap, never a read past it
        // With a 128x64 sheet, 16x32 cells and start 48, '9' (57) is cell 9 of 8 columns: column
        // 1, row 1, so u0 = 0.125 and v0 = 0.5.
        const float u0 = (float)((cell % columns) * m_uItemWidth) / (float)texW;
        const float v0 = (float)((cell / columns) * m_uItemHeight) / (float)texH;
        const float u1 = u0 + iw / (float)texW, v1 = v0 + ih / (float)texH;
        // The position follows the index in the text, not the number of quads, so a skipped
        // character keeps its space.
        const float x0 = (float)k * iw, x1 = x0 + iw;
        Quad q;
        // The bottom corners take the larger v, as y grows upwards here while v grows down the
        // sheet.
        q.bl = {x0, 0.f, 255, 255, 255, 255, u0, v1};
        q.br = {x1, 0.f, 255, 255, 255, 255, u1, v1};
        q.tl = {x0, ih, 255, 255, 255, 255, u0, v0};
        q.tr = {x1, ih, 255, 255, 255, 255, u1, v0};
        m_vQuads.push_back(q);
    }
}

void LabelAtlas::draw() {
    if (m_vQuads.empty()) return;
    const AffineTransform& t = getWorldTransform();
    const Color3B& c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    std::vector<Quad> out(m_vQuads);
    for (Quad& q : out) {
        for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            Vec2 p = t.apply(Vec2(v->x, v->y));
            v->x = p.x;
            v->y = p.y;
            v->r = c.r; v->g = c.g; v->b = c.b; v->a = a;
        }
    }
    Renderer::getInstance()->drawQuads(m_pTexture, out.data(), out.size(), m_tBlendFunc);
}

}  // namespace engine
