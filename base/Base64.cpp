// Base64 coding: one alphabet, one encoder, and the three ways of decoding that
// level assets, the level compiler and particle plists need.
#include "Base64.h"

namespace {
// A character's position here is its six-bit value. `valueOf` spells out the same mapping as
// ranges, so the two must change together.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of one character, -1 outside the alphabet ('=' included).
int valueOf(unsigned char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '+') return 62;
    if (ch == '/') return 63;
    return -1;
}

bool isWrapSpace(char ch) { return ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t'; }

// `v` holds 24 bits with the first byte on top; `bytes` (1 to 3) says how many leave, counted from
// that top end.
void pushGroup(std::string& out, unsigned v, int bytes) {
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    if (bytes > 1) out.push_back(static_cast<char>((v >> 8) & 0xFF));
    if (bytes > 2) out.push_back(static_cast<char>(v & 0xFF));
}

void decodeLenient(const unsigned char* data, size_t length, std::string& out) {
    if (!data || length < 4) return;
    size_t groups = length / 4;
    out.reserve(groups * 3);
    for (size_t g = 0; g < groups; ++g) {
        const unsigned char* q = data + g * 4;
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            int d = valueOf(q[k]);
            // A character without a value still shifts in six zero bits, so the characters after
            // it keep their places in the group.
            v = v << 6 | static_cast<unsigned>(d < 0 ? 0 : d);
        }
        pushGroup(out, v, 3);
    }
    size_t end = groups * 4;
    size_t drop = 0;
    // Padding is looked for at the end of the last whole group, not of the input. "TQ==" pushes 4D
    // 00 00, then drops two bytes and leaves "M".
    if (data[end - 1] == '=') drop = (data[end - 2] == '=') ? 2 : 1;
    out.resize(out.size() - drop);
}

bool decodeStrict(const std::string& text, std::string& out) {
    // Empty text passes and decodes to nothing, with true as the result.
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        unsigned v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char ch = text[i + k];
            int d = 0;
            // Padding is only legal in the last two places of the last group.
            if (ch == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                // `d` stays 0, so the shift below still fills the group to 24 bits. A '=' in third
                // place followed by another character fails the test above and is refused by
                // `valueOf`.
                ++pad;
            } else if ((d = valueOf(static_cast<unsigned char>(ch))) < 0) {
                return false;
            }
            v = v << 6 | static_cast<unsigned>(d);
        }
        pushGroup(out, v, 3 - pad);
    }
    return true;
}

bool decodeWrapped(const std::string& text, std::string& out) {
    unsigned acc = 0;
    int bits = 0;
    for (char ch : text) {
        if (ch == '=') break;
        int d = valueOf(static_cast<unsigned char>(ch));
        if (d < 0) {
            if (isWrapSpace(ch)) continue;
            return false;
        }
        // `acc` is never cleared: older bits move up and the mask below cuts them off. For "TWE",
        // `bits` goes 6, 12 (a byte out, 4 left), 10 (a byte out, 2 left), and the last two bits
        // are dropped.
        acc = (acc << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return !out.empty();
}
}  // namespace

bool base64Decode(const std::string& text, std::string& out, Base64Mode mode) {
    out.clear();
    switch (mode) {
        case Base64Mode::Strict: return decodeStrict(text, out);
        case Base64Mode::Wrapped: return decodeWrapped(text, out);
        case Base64Mode::Lenient: break;
    }
    decodeLenient(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out);
    return true;
}

std::string base64Decode(const unsigned char* data, int length) {
    std::string out;
    // The test comes before the cast, which would turn a negative length into a huge one.
    if (length > 0) decodeLenient(data, static_cast<size_t>(length), out);
    return out;
}

std::string base64Encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as `i + 2 < size` because `size - 2` would wrap around for inputs under two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the unsigned casts, a byte from 0x80 up could sign-extend over its neighbours'
        // bits.
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left, "M", gives 4D0000, so values 19 and 16: "TQ==".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}
