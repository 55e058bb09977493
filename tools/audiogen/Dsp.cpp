// Buffer-level helpers used after synthesis or rendering and before encoding.
#include "Dsp.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace audiogen {

void foldLoop(Sound& sound, size_t loopFrames)
{
    const int ch = sound.iChannels;
    if (loopFrames == 0) return;
    std::vector<float> loop(loopFrames * ch, 0.0f);
    for (size_t i = 0; i < sound.vecSamples.size(); ++i) {
        size_t frame = (i / ch) % loopFrames;
        loop[frame * ch + i % ch] += sound.vecSamples[i];
    }
    sound.vecSamples.swap(loop);
}

void rotateToQuietSeam(Sound& sound, size_t maxShift)
{
    const int ch = sound.iChannels;
    const size_t n = sound.frames();
    if (n < 4) return;
    auto at = [&](long frame, int c) {
        long m = static_cast<long>(n);
        return sound.vecSamples[static_cast<size_t>(((frame % m) + m) % m) * ch + c];
    };
    // Cost of starting at frame f: how far each channel is from zero there and one frame
    // before (the last sample of the file), plus how much the slope changes across the seam.
    double bestCost = 1e30;
    long best = 0;
    long limit = static_cast<long>(std::min(maxShift, n / 2));
    for (long f = -limit; f <= limit; ++f) {
        double cost = 0.0;
        for (int c = 0; c < ch; ++c) {
            float a = at(f - 1, c), b = at(f, c), p = at(f - 2, c), q = at(f + 1, c);
            cost += std::fabs(a) + std::fabs(b) + 0.5 * std::fabs((q - b) - (a - p));
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = f;
        }
    }
    if (best == 0) return;
    long m = static_cast<long>(n);
    size_t start = static_cast<size_t>(((best % m) + m) % m);
    std::rotate(sound.vecSamples.begin(), sound.vecSamples.begin() + start * ch, sound.vecSamples.end());
}

float peakOf(const Sound& sound)
{
    float peak = 0.0f;
    for (float f : sound.vecSamples) peak = std::max(peak, std::fabs(f));
    return peak;
}

void normalise(Sound& sound)
{
    float peak = peakOf(sound);
    if (peak < 1e-9f) return;
    float g = kTargetPeak / peak;
    for (float& f : sound.vecSamples) f *= g;
}

void fadeEdges(Sound& sound, double inSeconds, double outSeconds)
{
    const int ch = sound.iChannels;
    const size_t n = sound.frames();
    size_t in = std::min(n, static_cast<size_t>(inSeconds * sound.iRate));
    size_t out = std::min(n, static_cast<size_t>(outSeconds * sound.iRate));
    for (size_t i = 0; i < in; ++i)
        for (int c = 0; c < ch; ++c) sound.vecSamples[i * ch + c] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i)
        for (int c = 0; c < ch; ++c) sound.vecSamples[(n - 1 - i) * ch + c] *= static_cast<float>(i) / out;
}

void trimTail(Sound& sound, float threshold, double padSeconds)
{
    const int ch = sound.iChannels;
    size_t last = 0;
    for (size_t i = 0; i < sound.vecSamples.size(); ++i)
        if (std::fabs(sound.vecSamples[i]) > threshold) last = i / ch;
    size_t keep = std::min(sound.frames(), last + 1 + static_cast<size_t>(padSeconds * sound.iRate));
    sound.vecSamples.resize(keep * ch);
}

int parseNoteName(const std::string& text)
{
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.size() < 2) return -1;
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (letter < 'a' || letter > 'g') return -1;
    int semi = kSemis[letter - 'a'];
    size_t pos = 1;
    if (text[pos] == '#') {
        ++semi;
        ++pos;
    } else if (text[pos] == 'b' && pos + 1 < text.size() && (std::isdigit(static_cast<unsigned char>(text[pos + 1])) || text[pos + 1] == '-')) {
        --semi;
        ++pos;
    }
    if (pos >= text.size()) return -1;
    int sign = 1;
    if (text[pos] == '-') {
        sign = -1;
        ++pos;
    }
    if (pos + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return -1;
    int octave = sign * (text[pos] - '0');
    int note = (octave + 1) * 12 + semi;
    return (note >= 0 && note <= 127) ? note : -1;
}

double midiToHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

std::string stripComment(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

}  // namespace audiogen
