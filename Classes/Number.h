// A short run of characters drawn one picture per character ("source/g5.png",
// "source/gp.png" for the point), laid out at a fixed pitch with an optional
// overlap and aligned left, right or centre on the node's origin.
#pragma once
#include <string>
#include <vector>
#include "engine/Node.h"

namespace engine { class Sprite; }

enum NUMBER_ALIGNMENT {
    NUMBER_ALIGN_LEFT = 0,
    NUMBER_ALIGN_RIGHT = 1,
    NUMBER_ALIGN_CENTER = 2,
};

class Number : public engine::Node {
public:
    CREATE_FUNC(Number);
    bool init() override;
    void onExit() override;
    ~Number() override;

    void setKeyName(const char* key);
    void setOffsetX(float offset) { m_fOffsetX = offset; }
    void setAlignment(NUMBER_ALIGNMENT alignment);
    void setNumber(int value);
    void setNumber(const std::string& text) { setNumber(text.c_str()); }
    void setNumber(const char* text);

    const char* getNumber() const { return m_szNumber; }
    int getCount() const { return m_iCount; }
    NUMBER_ALIGNMENT getAlignment() const { return m_eAlignment; }
    const engine::Size& getGlyphSize() const { return m_sizeGlyph; }
    // The sprite of character place i (0..14), for tests and effects.
    engine::Sprite* getDigitSprite(int i) const;

    static constexpr int kMaxChars = 14;

    Number() = default;

protected:
    void updateNumber();

    NUMBER_ALIGNMENT m_eAlignment = NUMBER_ALIGN_LEFT;
    char m_szNumber[kMaxChars + 1] = {'0', 0};
    std::string m_strKeyName;
    bool m_bHasKey = false;
    std::vector<engine::Sprite*> m_pDigits;  // retained; also children
    float m_fOffsetX = 0.f;
    int m_iCount = 0;
    engine::Size m_sizeGlyph;
};
