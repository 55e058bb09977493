// WAV files for the audio tools: 16-bit and float PCM in, 16-bit PCM out.
// Samples travel as interleaved floats in [-1, 1]; nothing here resamples.
#pragma once

#include <string>
#include <vector>

namespace audiogen {

struct Sound {
    int iRate = 44100;
    int iChannels = 1;
    std::vector<float> vecSamples;  // interleaved

    size_t frames() const { return iChannels > 0 ? vecSamples.size() / iChannels : 0; }
};

// Reads a RIFF WAVE file (PCM 16/24/32 bit or IEEE float 32/64). Returns false and fills
// sError when the file is missing, truncated or in a format we do not read.
bool readWav(const std::string& path, Sound& out, std::string& sError);

// Writes 16-bit PCM with no extra chunks, so the bytes depend on the samples alone.
bool writeWav(const std::string& path, const Sound& sound, std::string& sError);

}  // namespace audiogen
