// Base64 coding of level files.
#include "Base64.h"
#include <cstring>

namespace {
// Converts between bytes and text, three bytes to four characters at a time, with EnCode as the
// shared table: encoding indexes it by a six-bit value, decoding searches it for a character's
// position.
const char EnCode[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(unsigned char ch) {
    // strchr also finds the terminating zero, so without the test a zero byte would give 64, which
    // does not fit in six bits.
    const char* p = ch ? std::strchr(EnCode, ch) : nullptr;
    return p ? static_cast<int>(p - EnCode) : 0;
}
}  // namespace

std::string base64Decode(const unsigned char* data, int length) {
    std::string out;
    if (!data || length < 4) return out;
    int groups = length / 4;
    out.reserve(groups * 3);
    for (int g = 0; g < groups; ++g) {
        const unsigned char* q = data + g * 4;
        unsigned v = (valueOf(q[0]) << 18) | (valueOf(q[1]) << 12) | (valueOf(q[2]) << 6) | valueOf(q[3]);
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
        out.push_back(static_cast<char>(v & 0xFF));
    }
    int end = groups * 4;
    int drop = 0;
    // Padding was decoded as zero bits, so its bytes are cut off here: "TWE=" gives 4D 61 00, one
    // '=' drops the last byte and "Ma" remains.
    if (data[end - 1] == '=') drop = (data[end - 2] == '=') ? 2 : 1;
    out.resize(out.size() - drop);
    return out;
}

std::string base64Encode(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the casts a char from 0x80 up could be negative, and its sign bits would
        // overwrite the other bytes.
        unsigned v = ((unsigned char)bytes[i] << 16) | ((unsigned char)bytes[i + 1] << 8) |
                     (unsigned char)bytes[i + 2];
        out += EnCode[(v >> 18) & 63];
        out += EnCode[(v >> 12) & 63];
        out += EnCode[(v >> 6) & 63];
        out += EnCode[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        unsigned v = (unsigned char)bytes[i] << 16;
        out += EnCode[(v >> 18) & 63];
        out += EnCode[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = ((unsigned char)bytes[i] << 16) | ((unsigned char)bytes[i + 1] << 8);
        out += EnCode[(v >> 18) & 63];
        out += EnCode[(v >> 12) & 63];
        out += EnCode[(v >> 6) & 63];
        out += '=';
    }
    return out;
}
