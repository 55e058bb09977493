// Minimal RIFF WAVE reader and writer; enough for our own renders and the synthesiser's output.
#include "Wav.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace audiogen {
namespace {

uint32_t readLe(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    // Starts at the highest byte, so the result does not depend on the host's byte order. bytes
    // may be at most 4.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void putLe(std::string& s, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Expects a format and bit depth that readWav has already accepted: in format 3, anything but 32
// bits is read as a double. p may be unaligned, hence the memcpy.
float decodeSample(const unsigned char* p, int format, int bits)
{
    if (format == 3) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return static_cast<float>(d);
    }
    switch (bits) {
    case 16: return static_cast<int16_t>(readLe(p, 2)) / 32768.0f;
    case 24: {
        // Moving the 24 bits to the top and back copies their sign bit downwards: 0xFFFFFF becomes
        // 0xFFFFFF00, then -1.
        int32_t v = static_cast<int32_t>(readLe(p, 3) << 8) >> 8;
        return v / 8388608.0f;
    }
    case 32: return static_cast<int32_t>(readLe(p, 4)) / 2147483648.0f;
    default: return 0.0f;
    }
}

}  // namespace

// Walks the chunks and stops at the first data chunk, whose samples are decoded by the fmt chunk
// seen before it. out is untouched unless that chunk is accepted.
bool readWav(const std::string& path, Sound& out, std::string& sError)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        sError = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
        sError = path + ": not a RIFF WAVE file";
        return false;
    }
    int format = 0, channels = 0, bits = 0, rate = 0;
    size_t pos = 12;
    while (pos + 8 <= data.size()) {
        const unsigned char* chunk = data.data() + pos;
        size_t size = readLe(chunk + 4, 4);
        size_t body = pos + 8;
        // Cannot wrap, as the loop condition guarantees that the eight header bytes are there.
        size_t avail = data.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            format = static_cast<int>(readLe(chunk + 8, 2));
            channels = static_cast<int>(readLe(chunk + 10, 2));
            rate = static_cast<int>(readLe(chunk + 12, 4));
            bits = static_cast<int>(readLe(chunk + 22, 2));
            // 0xFFFE marks the extensible layout, where the real format code is the first two
            // bytes of the sub-format field, 24 bytes into the chunk body.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = static_cast<int>(readLe(chunk + 32, 2));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk ahead of any fmt chunk also fails here, since format and bits are still
            // 0. Passing means that step below is at least 2.
            bool known = (format == 1 && (bits == 16 || bits == 24 || bits == 32)) ||
                         (format == 3 && (bits == 32 || bits == 64));
            if (!known || channels < 1 || channels > 8 || rate <= 0) {
                sError = path + ": unsupported sample format";
                return false;
            }
            // fluidsynth may leave the size open when it streams; take what is there.
            if (size > avail) size = avail;
            int step = bits / 8;
            size_t count = size / step;
            // Drops an incomplete last frame: 7 stereo samples become 6.
            count -= count % channels;
            out.iRate = rate;
            out.iChannels = channels;
            out.vecSamples.resize(count);
            for (size_t i = 0; i < count; ++i) out.vecSamples[i] = decodeSample(data.data() + body + i * step, format, bits);
            return true;
        }
        // Chunks are padded to an even length, so a size of 5 advances by 6.
        pos = body + size + (size & 1);
    }
    sError = path + ": no data chunk";
    return false;
}

bool writeWav(const std::string& path, const Sound& sound, std::string& sError)
{
    uint32_t dataBytes = static_cast<uint32_t>(sound.vecSamples.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36.
    putLe(s, 36 + dataBytes, 4);
    s += "WAVEfmt ";
    putLe(s, 16, 4);
    putLe(s, 1, 2);
    putLe(s, sound.iChannels, 2);
    putLe(s, sound.iRate, 4);
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100 Hz.
    putLe(s, sound.iRate * sound.iChannels * 2, 4);
    putLe(s, sound.iChannels * 2, 2);
    putLe(s, 16, 2);
    s += "data";
    putLe(s, dataBytes, 4);
    for (float f : sound.vecSamples) {
        // Without the clamp, a sample above 1 would wrap to a negative value in the 16-bit cast.
        // Full scale is written as 32767 or -32767.
        float c = std::fmax(-1.0f, std::fmin(1.0f, f));
        long v = std::lround(c * 32767.0f);
        putLe(s, static_cast<uint32_t>(static_cast<int16_t>(v)), 2);
    }
    std::ofstream outFile(path, std::ios::binary | std::ios::trunc);
    if (!outFile || !outFile.write(s.data(), static_cast<std::streamsize>(s.size()))) {
        sError = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace audiogen
