// Image-font label: every character is one cell of a glyph sheet of equal cells
// (itemWidth x itemHeight), the first cell showing startCharMap. Cell i sits at
// column i % columns, row i / columns. Characters outside the sheet leave a gap.
#pragma once
#include <string>
#include <vector>
#include "Node.h"
#include "render/Renderer.h"

namespace engine {

class Texture2D;

class LabelAtlas : public Node {
public:
    LabelAtlas();
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              unsigned int itemWidth, unsigned int itemHeight,
                              unsigned int startCharMap);
    bool initWithString(const std::string& text, const std::string& charMapFile,
                        unsigned int itemWidth, unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const std::string& text, Texture2D* texture, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);
    ~LabelAtlas() override;

    // Content size becomes (length x itemWidth, itemHeight).
    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_strText; }
    Texture2D* getTexture() const { return m_pTexture; }
    void setBlendFunc(const BlendFunc& blend) { m_tBlendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_tBlendFunc; }

    // Glyph quads in the label's own space (colour white, full opacity), one per
    // drawn character; draw() transforms and tints them.
    const std::vector<Quad>& getGlyphQuads() const { return m_vQuads; }
    void draw() override;

protected:
    void updateQuads();
    // Sets the text and rebuilds the quads, whether or not the text changed.
    void applyString(const std::string& text);

    std::string m_strText;
    Texture2D* m_pTexture = nullptr;  // retained
    unsigned int m_uItemWidth = 0, m_uItemHeight = 0, m_uStartChar = 0;
    std::vector<Quad> m_vQuads;
    BlendFunc m_tBlendFunc;
};

}  // namespace engine
