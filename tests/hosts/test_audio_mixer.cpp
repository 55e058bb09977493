// The SDL2_mixer backend on SDL's dummy audio device: real ogg and mp3 files
// (made here with the encoders the build installs) decode and play, a broken
// file is refused with a log line.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "HostTestUtil.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/EngineReset.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

void writeSineWav(const std::string& path, float seconds) {
    const int rate = 22050;
    int n = static_cast<int>(rate * seconds);
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    uint32_t dataBytes = static_cast<uint32_t>(n * 2);
    std::string wav = "RIFF" + u32(36 + dataBytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                      u32(rate * 2) + u16(2) + u16(16) + "data" + u32(dataBytes);
    wav.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
    writeText(path, wav);
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::resetEngine();
        mkdir((assets / "music").c_str(), 0755);
        writeSineWav(assets / "tone.wav", 0.5f);
        std::string wav = assets / "tone.wav";
        if (std::system(("oggenc -Q -o '" + assets / "music/tone.ogg" + "' '" + wav + "'").c_str()) != 0 ||
            std::system(("lame --quiet '" + wav + "' '" + assets / "music/tone.mp3" + "'").c_str()) != 0)
            GTEST_SKIP() << "oggenc or lame is missing (scripts/install-deps.sh installs them)";
        writeText(assets / "music/broken.ogg", "OggS but not really");
        engine::FileUtils::getInstance()->setAssetRoot(assets.path());
        engine::FileUtils::getInstance()->setWritablePath(assets / "data");
        auto backend = engine::createSdlMixerBackend();
        if (!backend) GTEST_SKIP() << "SDL2_mixer could not open an audio device";
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    void TearDown() override { engine::resetEngine(); }
    TempDir assets;
};

TEST_F(MixerTest, OggAndMp3PlayAndBrokenFilesAreRefused) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    unsigned int ogg = audio->playEffect("music/tone.ogg", true);
    unsigned int mp3 = audio->playEffect("music/tone.mp3", false);
    EXPECT_GT(ogg, 0u);
    EXPECT_GT(mp3, 0u);
    EXPECT_NE(ogg, mp3);
    audio->stopEffect(ogg);
    audio->stopEffect(ogg);  // twice: the second names a sound that is gone
    audio->stopAllEffects();

    audio->playBackgroundMusic("music/tone.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("music/tone.mp3", false);  // replaces the track
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    engine::LogCapture logs;
    EXPECT_EQ(audio->playEffect("music/broken.ogg"), 0u);
    EXPECT_TRUE(logs.contains("broken.ogg"));
    audio->playBackgroundMusic("music/broken.ogg", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

// The mixer's own file loads left a music file's handle open when it did not
// decode: a damaged track met on every screen would run the process out of
// descriptors, and then no save could open its file.
TEST_F(MixerTest, ADamagedSoundMetAgainAndAgainHoldsNoFileOpen) {
    // An MPEG frame header and nothing behind it (found by the sound fuzz target).
    writeText(assets / "music/broken.mp3", std::string("\xff\xfb\xff\x2e\x88\x89\xcb\x29\xf7\xff", 10));
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    auto openFiles = [] { return static_cast<int>(listDir("/proc/self/fd").size()); };
    audio->playBackgroundMusic("music/broken.mp3", true);
    audio->playEffect("music/broken.mp3");
    const int before = openFiles();
    for (int i = 0; i < 200; ++i) {
        for (const char* file : {"music/broken.mp3", "music/broken.ogg"}) {
            audio->playBackgroundMusic(file, true);
            audio->playEffect(file);
        }
    }
    EXPECT_EQ(openFiles(), before);
    audio->playBackgroundMusic("music/tone.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "a good track still plays after them";
}

}  // namespace
