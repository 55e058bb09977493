// Buffer-level helpers used after synthesis or rendering and before encoding.
#include "Dsp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace audiogen {

// Processes whole buffers of interleaved samples, where sample i * ch + c is channel c of frame i.
// For loops the order matters: rotateToQuietSeam wraps around both ends while it searches, so it
// needs a buffer that foldLoop has already made periodic. fadeEdges and trimTail shape the ends of
// a sound, and normalise scales by what peakOf finds. The last functions read note names, pitches
// and comments for the text parsers.
void foldLoop(Sound& sound, size_t loopFrames)
{
    const int ch = sound.iChannels;
    if (loopFrames == 0) return;
    // Starts as silence, so a buffer shorter than the loop is padded with zeros.
    std::vector<float> loop(loopFrames * ch, 0.0f);
    for (size_t i = 0; i < sound.vecSamples.size(); ++i) {
        size_t frame = (i / ch) % loopFrames;
        loop[frame * ch + i % ch] += sound.vecSamples[i];
    }
    sound.vecSamples.swap(loop);
}

void rotateToQuietSeam(Sound& sound, long earliest, long latest)
{
    const int ch = sound.iChannels;
    const long n = static_cast<long>(sound.frames());
    if (n < 4) return;
    // Wraps a frame number into the buffer. In C++ -1 % n is -1, so adding n gives n - 1, the last
    // frame.
    auto at = [&](long frame, int c) { return sound.vecSamples[static_cast<size_t>(((frame % n) + n) % n) * ch + c]; };
    // Loudness around each frame: a running sum of |x| over about 3 ms on each side.
    const long half = std::max(1L, static_cast<long>(sound.iRate * 0.003));
    earliest = std::max(earliest, -n / 2);
    latest = std::min(latest, n / 2);
    std::vector<double> level(static_cast<size_t>(latest - earliest + 1), 0.0);
    double run = 0.0;
    for (long f = earliest - half; f <= earliest + half; ++f)
        for (int c = 0; c < ch; ++c) run += std::fabs(at(f, c));
    for (long f = earliest; f <= latest; ++f) {
        level[static_cast<size_t>(f - earliest)] = run / (2 * half + 1);
        // Slides the window by one frame, adding the one that enters and dropping the one that
        // leaves, instead of summing it afresh.
        for (int c = 0; c < ch; ++c) run += std::fabs(at(f + half + 1, c)) - std::fabs(at(f - half, c));
    }
    // Cost of starting at frame f: how far each channel is from zero there and one frame
    // before (the last sample of the file), how much the slope changes across the seam,
    // and how loud the neighbourhood is.
    double bestCost = 1e30;
    long best = 0;
    for (long f = earliest; f <= latest; ++f) {
        double cost = level[static_cast<size_t>(f - earliest)];
        for (int c = 0; c < ch; ++c) {
            float a = at(f - 1, c), b = at(f, c), p = at(f - 2, c), q = at(f + 1, c);
            cost += std::fabs(a) + std::fabs(b) + 0.5 * std::fabs((q - b) - (a - p)) + 0.5 * std::fabs(b - a);
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = f;
        }
    }
    if (best == 0) return;
    // A negative best counts back from the end: -100 in 44100 frames becomes 44000.
    size_t start = static_cast<size_t>(((best % n) + n) % n);
    std::rotate(sound.vecSamples.begin(), sound.vecSamples.begin() + start * ch, sound.vecSamples.end());
}

float peakOf(const Sound& sound)
{
    float peak = 0.0f;
    for (float f : sound.vecSamples) peak = std::max(peak, std::fabs(f));
    return peak;
}

void toMono(Sound& sound)
{
    const int ch = sound.iChannels;
    if (ch <= 1) return;
    const size_t n = sound.frames();
    for (size_t i = 0; i < n; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < ch; ++c) sum += sound.vecSamples[i * ch + c];
        // Slot i is never ahead of the frame just read, which starts at i * ch, so no unread
        // sample is overwritten.
        sound.vecSamples[i] = sum / ch;
    }
    sound.vecSamples.resize(n);
    sound.iChannels = 1;
}

void normalise(Sound& sound)
{
    float peak = peakOf(sound);
    // Near-silence is left alone, as a peak of zero would give an infinite gain.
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
    // The gain runs 0, 1/in, 2/in and so on, so the first frame becomes zero. With in at 0 the
    // division is never reached.
    for (size_t i = 0; i < in; ++i)
        for (int c = 0; c < ch; ++c) sound.vecSamples[i * ch + c] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i)
        for (int c = 0; c < ch; ++c) sound.vecSamples[(n - 1 - i) * ch + c] *= static_cast<float>(i) / out;
}

void trimTail(Sound& sound, float threshold, double padSeconds)
{
    const int ch = sound.iChannels;
    size_t last = 0;
    // One loud channel is enough to keep a frame. If nothing exceeds the threshold, last stays 0
    // and one frame plus the pad remains.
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
        // A 'b' is a flat only before a digit or a minus: bb3 is 59 - 1 = 58, while the b of b3 is
        // the note itself.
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
    // c4 gives (4 + 1) * 12 + 0 = 60. The highest result accepted is g9 = 127.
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
