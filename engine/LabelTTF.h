// Text label drawn from a TrueType font into a texture (white glyphs tinted by
// the label's colour). A name that is no font file, or a font that cannot be
// read, falls back to the application's fallback fonts (AppSettings) in order;
// re-rendered after a context loss.
#pragma once
#include <string>
#include "Sprite.h"

namespace engine {

struct LoadedFont;
enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class LabelTTF : public Sprite {
public:
    LabelTTF();
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    // dimensions (0,0) = as large as the text; otherwise lines wrap to the width.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::TOP);
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::CENTER,
                        TextVAlignment vAlignment = TextVAlignment::TOP);
    ~LabelTTF() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_strText; }
    void setFontSize(float size);
    float getFontSize() const { return m_fFontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_strFontName; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_obDimensions; }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);

    // The font file every name resolves to (empty when no font could be found).
    static std::string resolveFontFile(const std::string& fontName);
    // Font files are read once per path and kept; a purge reads them afresh.
    // Labels alive keep their textures: they only re-render on their next change.
    static void purgeFontCache();
    static size_t getCachedFontCount();

private:
    void updateTexture();
    bool renderInto(Texture2D* texture);
    static LoadedFont* fontForName(const std::string& fontName);

    std::string m_strText, m_strFontName;
    float m_fFontSize = 12.f;
    Size m_obDimensions;
    TextHAlignment m_eHAlign = TextHAlignment::CENTER;
    TextVAlignment m_eVAlign = TextVAlignment::TOP;
};

}  // namespace engine
