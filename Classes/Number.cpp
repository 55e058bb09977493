// Per-character sprites: each place gets the texture of its character's picture.
#include "Number.h"
#include <cstdio>
#include <cstring>
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using namespace engine;

// Draws a short text as a row of sprites from a fixed pool of fifteen, built in init and hidden
// until needed. setKeyName has to come first: it supplies the path prefix and glyph size, and
// setNumber and setAlignment do nothing without it. Both end in updateNumber, which textures and
// places the leading sprites and hides the rest. The pool's extra references go in onExit or the
// destructor, whichever runs first.
bool Number::init() {
    if (!Node::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_eAlignment = NUMBER_ALIGN_LEFT;
    std::strcpy(m_szNumber, "0");
    m_fOffsetX = 0.f;
    m_iCount = 0;
    m_bHasKey = false;
    for (int i = 0; i <= kMaxChars; ++i) {
        Sprite* digit = Sprite::create();
        digit->setVisible(false);
        addChild(digit);
        digit->retain();
        m_pDigits.push_back(digit);
    }
    return true;
}

Number::~Number() {
    for (Sprite* s : m_pDigits) s->release();
    m_pDigits.clear();
}

void Number::onExit() {
    Node::onExit();
    // The places stay children (and keep drawing if the node is shown again);
    // only our own references go.
    for (Sprite* s : m_pDigits) s->release();
    // Emptied so that the destructor doesn't release the same sprites again.
    m_pDigits.clear();
}

Sprite* Number::getDigitSprite(int i) const {
    if (i < 0 || i >= (int)m_pDigits.size()) return nullptr;
    return m_pDigits[(size_t)i];
}

void Number::setKeyName(const char* key) {
    if (!key) return;
    // The picture of 0 sets the pitch for every character; if it can't be loaded, the earlier
    // glyph size stays.
    std::string zero = std::string(key) + "0.png";
    if (Texture2D* tex = TextureCache::getInstance()->addImage(zero)) {
        m_sizeGlyph = Size((float)tex->getPixelsWide(), (float)tex->getPixelsHigh());
    }
    m_strKeyName = key;
    m_bHasKey = true;
}

void Number::setAlignment(NUMBER_ALIGNMENT alignment) {
    if (!m_bHasKey || alignment == m_eAlignment) return;
    m_eAlignment = alignment;
    updateNumber();
}

void Number::setNumber(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    setNumber(text);
}

void Number::setNumber(const char* text) {
    if (!m_bHasKey || !text) return;
    // Longer text is cut to 14 characters, and strncpy then writes no terminator, so the next line
    // does.
    std::strncpy(m_szNumber, text, kMaxChars);
    m_szNumber[kMaxChars] = 0;
    m_iCount = (int)std::strlen(m_szNumber);
    updateNumber();
}

void Number::updateNumber() {
    const float w = m_sizeGlyph.width;
    // The overlap is a share of the glyph width: width 20 with offset 0.25 gives a pitch of 15.
    const float step = w * (1.f - m_fOffsetX);
    const int n = m_iCount;
    float first = w / 2.f;
    // The last glyph's right edge meets the origin: width 20, pitch 15 and three characters give
    // centres -40, -25 and -10.
    if (m_eAlignment == NUMBER_ALIGN_RIGHT) first = -(w / 2.f + (float)(n - 1) * step);
    if (m_eAlignment == NUMBER_ALIGN_CENTER) first = -(w / 2.f + (float)(n - 1) * step / 2.f);

    for (int i = 0; i < (int)m_pDigits.size(); ++i) {
        Sprite* digit = m_pDigits[(size_t)i];
        if (i >= n) {
            digit->setVisible(false);
            continue;
        }
        const char c = m_szNumber[i];
        std::string name = m_strKeyName + (c == '.' ? std::string("p") : std::string(1, c)) + ".png";
        Texture2D* tex = TextureCache::getInstance()->addImage(name);
        if (tex) {
            digit->setTexture(tex);
            digit->setTextureRect(Rect(0, 0, (float)tex->getPixelsWide(), (float)tex->getPixelsHigh()));
        }
        digit->setPosition(first + (float)i * step, 0.f);
        // A character without a picture leaves a gap, as the others keep their places.
        digit->setVisible(tex != nullptr);
    }
}
