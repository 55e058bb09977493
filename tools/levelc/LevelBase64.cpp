// Standard base64 encoder and strict decoder used by the level compiler.
#include "LevelBase64.h"

namespace levelc {

namespace {
// A character's index is its six-bit value; valueOf is the inverse.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '+') return 62;
    if (ch == '/') return 63;
    return -1;
}
}  // namespace

// Three bytes become four characters: "Man" is split into 19, 22, 5 and 46, giving "TWFu".
std::string base64Encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as a sum because size() - 2 would wrap around for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Where char is signed, a byte from 0x80 up would otherwise be negative and spoil the
        // higher bits.
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                     (unsigned char)bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over gives two characters and "==": "M" becomes "TQ==".
        unsigned v = (unsigned char)bytes[i] << 16;
        if (rest == 2) v |= (unsigned char)bytes[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Line breaks and spaces are refused too. Empty text succeeds; after a failure, out may hold the
// groups decoded so far.
bool base64Decode(const std::string& text, std::string& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        int pad = 0;
        unsigned v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char ch = text[i + k];
            int d = 0;
            // Padding is only legal in the last two places of the last group.
            if (ch == '=' && i + 4 == text.size() && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                ++pad;
            } else if ((d = valueOf(ch)) < 0) {
                return false;
            }
            // Padding shifts in a zero, so the bytes sit at the same places in every group.
            v = v << 6 | (unsigned)d;
        }
        out += (char)((v >> 16) & 0xFF);
        if (pad < 2) out += (char)((v >> 8) & 0xFF);
        if (pad < 1) out += (char)(v & 0xFF);
    }
    return true;
}

}  // namespace levelc
