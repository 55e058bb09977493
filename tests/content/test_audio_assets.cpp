// Checks the generated sound tree: every sound the game plays is there, decodes, is audible,
// never reaches full scale, fits its use in length, and the looping ones loop without a click.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the list of required sounds and judges each file by its kind, which sets the length limits
// and decides whether the two ends must meet as a loop. Ogg files are decoded to 16-bit samples
// for the peak, loudness and seam checks; other files are taken as MP3 and have their frame
// headers walked, which gives their length without decoding. The mixer test then loads both
// formats and measures the peak of those that are not music. An empty list would let these loops
// pass with nothing checked, so a separate test requires entries.
struct RequiredSound {
    std::string sPath;
    std::string sKind;  // short, long, loop, music
};

std::vector<RequiredSound> requiredSounds()
{
    std::vector<RequiredSound> out;
    std::ifstream in(std::string(BA_SOURCE_DIR) + "/tests/content/required_sounds.txt");
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find returns npos and substr keeps the whole line. Blank lines, pure
        // comments and a path without a kind fail the reads below and are dropped.
        std::istringstream words(line.substr(0, line.find('#')));
        RequiredSound s;
        if (words >> s.sPath >> s.sKind) out.push_back(s);
    }
    return out;
}

std::string assetPath(const std::string& relative)
{
    return std::string(BA_TEST_ASSETS) + "/" + relative;
}

struct Decoded {
    int iChannels = 0;
    int iRate = 0;
    std::vector<int16_t> vecSamples;  // interleaved
    // The vector counts every channel's samples, so 88200 of them in stereo at 44100 Hz last one
    // second. A Decoded that was never filled gives 0 instead of dividing by zero.
    double seconds() const { return iChannels && iRate ? double(vecSamples.size()) / iChannels / iRate : 0.0; }
};

bool decodeOgg(const std::string& path, Decoded& out)
{
    int channels = 0, rate = 0;
    short* data = nullptr;
    // The result counts samples per channel, hence the multiplication by channels in the copy
    // below; it is negative on failure. The buffer comes from malloc and belongs to the caller.
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
    if (frames <= 0 || !data) return false;
    out.iChannels = channels;
    out.iRate = rate;
    out.vecSamples.assign(data, data + static_cast<size_t>(frames) * channels);
    std::free(data);
    return true;
}

// Walks an MP3 file frame by frame: MPEG-1 Layer III at 44.1 kHz, nothing but frames (an
// ID3v2 tag in front is allowed). Returns the number of frames, or -1 at the first fault.
long countMp3Frames(const std::vector<unsigned char>& bytes, std::string& fault)
{
    // Kilobits per second by the header's four-bit index. The first and last entries are no fixed
    // rate, and their 0 makes the loop reject them.
    static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    size_t pos = 0;
    // The tag's length is stored as four groups of seven bits and leaves out its own 10-byte
    // header: 00 00 02 01 means 257, so the first frame is due at byte 267.
    if (bytes.size() > 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3')
        pos = 10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f));
    long frames = 0;
    while (pos + 4 <= bytes.size()) {
        const unsigned char* h = bytes.data() + pos;
        // The mask drops the lowest bit, which only tells whether a checksum follows, so both 0xfa
        // and 0xfb pass.
        if (h[0] != 0xff || (h[1] & 0xfe) != 0xfa) {  // sync, MPEG-1, Layer III
            fault = "no MPEG-1 Layer III frame header at byte " + std::to_string(pos);
            return -1;
        }
        int bitrate = kBitrates[h[2] >> 4];
        if (bitrate == 0 || ((h[2] >> 2) & 3) != 0) {
            fault = "bad bitrate or sample rate (not 44.1 kHz) at byte " + std::to_string(pos);
            return -1;
        }
        // Frame length in bytes, rounded down, plus one if the padding bit is set: at 128 kbit/s
        // that is 417 or 418. A wrong step would make the next header check fail.
        pos += 144 * bitrate * 1000 / 44100 + ((h[2] >> 1) & 1);
        ++frames;
    }
    // In a whole file the last frame ends exactly at the end. A truncated frame puts pos beyond
    // it, and one to three stray bytes leave pos short of it.
    if (pos != bytes.size()) {
        fault = "the last frame is cut short";
        return -1;
    }
    return frames;
}

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int peakOf(const Decoded& d)
{
    int peak = 0;
    // Widened to int because the magnitude of -32768 does not fit in int16_t; the peak can
    // therefore be 32768.
    for (int16_t s : d.vecSamples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

double rmsOf(const Decoded& d)
{
    double sum = 0.0;
    for (int16_t s : d.vecSamples) sum += double(s) * s;
    // Scaled so that full scale is 1.0: a steady 16384 gives 0.5, and the 0.01 limit used below is
    // -40 dBFS.
    return d.vecSamples.empty() ? 0.0 : std::sqrt(sum / d.vecSamples.size()) / 32768.0;
}

bool isOgg(const std::string& path)
{
    // The length test also keeps size() - 4 from wrapping around on a short path.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
}

}  // namespace

TEST(AudioAssets, RequiredListIsReadable)
{
    auto sounds = requiredSounds();
    ASSERT_FALSE(sounds.empty()) << "tests/content/required_sounds.txt is missing or empty";
    for (const auto& s : sounds)
        EXPECT_TRUE(s.sKind == "short" || s.sKind == "long" || s.sKind == "loop" || s.sKind == "music")
            << s.sPath << " has unknown kind " << s.sKind;
}

TEST(AudioAssets, OggSoundsDecodeAudibleUnclippedAndFitTheirUse)
{
    for (const auto& s : requiredSounds()) {
        if (!isOgg(s.sPath)) continue;
        SCOPED_TRACE(s.sPath);
        Decoded d;
        // A failed ASSERT leaves the whole test, so the sounds listed after this one go unchecked
        // in that run.
        ASSERT_TRUE(fs::exists(assetPath(s.sPath))) << "missing";
        ASSERT_TRUE(decodeOgg(assetPath(s.sPath), d)) << "does not decode as Ogg Vorbis";
        EXPECT_EQ(d.iRate, 44100);
        int peak = peakOf(d);
        EXPECT_LT(peak, 32767) << "reaches full scale";
        EXPECT_GT(peak, 32768 / 2) << "peak below -6 dBFS: not normalised";
        EXPECT_GT(rmsOf(d), 0.01) << "nearly silent";
        if (s.sKind == "short") {
            EXPECT_LT(d.seconds(), 1.0);
        }
        if (s.sKind == "long" || s.sKind == "loop") {  // jingles and effect loops
            EXPECT_LT(d.seconds(), 4.0);
        }
        if (s.sKind == "music") {
            EXPECT_GT(d.seconds(), 20.0) << "too short to carry a level";
        }
    }
}

// A loop repeats with no click when both ends sit near zero and the wave's slope carries
// over the seam, on every channel.
TEST(AudioAssets, LoopsMeetSeamlessly)
{
    const int kNearZero = 800;  // about -32 dBFS
    for (const auto& s : requiredSounds()) {
        if (s.sKind != "loop" && s.sKind != "music") continue;
        SCOPED_TRACE(s.sPath);
        Decoded d;
        // Only Ogg Vorbis decodes here, so a loop or music entry in any other format fails the
        // test.
        ASSERT_TRUE(decodeOgg(assetPath(s.sPath), d));
        const int ch = d.iChannels;
        const size_t n = d.vecSamples.size() / ch;
        ASSERT_GT(n, 4u);
        for (int c = 0; c < ch; ++c) {
            // Samples are interleaved, so channel c of a frame sits c places after the frame's
            // start.
            auto at = [&](size_t frame) { return static_cast<int>(d.vecSamples[frame * ch + c]); };
            int first = at(0), second = at(1), last = at(n - 1), beforeLast = at(n - 2);
            EXPECT_LT(std::abs(first), kNearZero) << "channel " << c << " starts at " << first;
            EXPECT_LT(std::abs(last), kNearZero) << "channel " << c << " ends at " << last;
            EXPECT_LT(std::abs(first - last), kNearZero) << "jump across the seam on channel " << c;
            // Compares the step after the seam with the step before it: ends of -300, -100 and
            // starts of 100, 400 give steps of 300 and 200, which differ by 100 and pass.
            EXPECT_LT(std::abs((second - first) - (last - beforeLast)), kNearZero)
                << "slope changes across the seam on channel " << c;
        }
    }
}

TEST(AudioAssets, Mp3SoundsAreWholeFramesOfTheRightLength)
{
    for (const auto& s : requiredSounds()) {
        if (isOgg(s.sPath)) continue;
        SCOPED_TRACE(s.sPath);
        auto bytes = readBytes(assetPath(s.sPath));
        ASSERT_FALSE(bytes.empty()) << "missing or empty";
        std::string fault;
        long frames = countMp3Frames(bytes, fault);
        ASSERT_GT(frames, 0) << fault;
        // Each MPEG-1 Layer III frame carries 1152 samples per channel.
        double seconds = frames * 1152.0 / 44100.0;
        // The encoder adds up to two frames of delay and padding.
        double slack = 2 * 1152.0 / 44100.0;
        // With the slack of about 0.052 s, a short sound may have 40 frames (1.045 s) but not 41
        // (1.071 s).
        if (s.sKind == "short") {
            EXPECT_LT(seconds, 1.0 + slack);
        }
        if (s.sKind == "long") {
            EXPECT_LT(seconds, 4.0 + slack);
        }
    }
}

// The game plays effects as mixer chunks and the tracks as mixer music; this is also the
// only decoder here for the MP3 files, so their levels are checked on what it returns.
TEST(AudioAssets, EverySoundLoadsThroughTheMixer)
{
    // Must come before SDL_Init. The dummy driver needs no sound hardware, and the final 0 keeps a
    // driver already set in the environment.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Mix_LoadWAV converts each chunk to the format opened here, which is why the buffer can be
    // read as int16_t below.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    for (const auto& s : requiredSounds()) {
        SCOPED_TRACE(s.sPath);
        const std::string path = assetPath(s.sPath);
        if (s.sKind == "music") {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            EXPECT_NE(music, nullptr) << Mix_GetError();
            if (music) Mix_FreeMusic(music);
            continue;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const int16_t* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        int peak = 0;
        // alen is in bytes, two to a sample.
        for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        EXPECT_LT(peak, 32767) << "reaches full scale";
        EXPECT_GT(peak, 32768 / 2) << "peak below -6 dBFS: silent or not normalised";
        Mix_FreeChunk(chunk);
    }
    // Every chunk and track has been freed by now, as it must be before the mixer closes; SDL's
    // audio goes last because the mixer runs on it.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(AudioAssets, WholeSoundTreeStaysUnderFourMegabytes)
{
    const fs::path root = assetPath("music");
    ASSERT_TRUE(fs::is_directory(root));
    // Counts every file in the tree, including any the required list doesn't name.
    uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) total += entry.file_size();
    EXPECT_LT(total, 4u * 1024 * 1024);
}
