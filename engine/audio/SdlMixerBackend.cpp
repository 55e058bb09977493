// Sound through SDL2_mixer: music streams from disk, effects are decoded once and
// cached; effect ids map onto mixer channels so a stale id never stops a newer sound.
#include <SDL.h>
#include <SDL_mixer.h>
#include <map>
#include <vector>
#include "../AudioBackend.h"
#include "../Log.h"

namespace engine {
namespace {

// Keeps one loaded music and a cache of decoded effects, and plays both through the mixer.
// createSdlMixerBackend builds the object and calls open, which must succeed before anything is
// played. playEffect takes a chunk from the cache, lets the mixer pick one of the kChannels
// channels and records a fresh id for it; stopEffect searches that table to get from the id back
// to the channel. playMusic and preloadMusic share a single music slot, so loading another track
// drops the one before it.
constexpr int kChannels = 32;

class SdlMixerBackend : public AudioBackend {
public:
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: no audio device (%s); sound is off", SDL_GetError());
            return false;
        }
        int want = MIX_INIT_OGG | MIX_INIT_MP3;
        int got = Mix_Init(want);
        if ((got & want) != want) log("audio: some decoders are missing (%s)", Mix_GetError());
        // A buffer of 1024 sample frames at 44100 Hz is about 23 ms of sound. On failure the two
        // earlier init steps are undone here, because the destructor does nothing while m_bOpen is
        // false.
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("audio: cannot open the mixer (%s); sound is off", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        m_vChannelIds.assign(kChannels, 0);
        m_bOpen = true;
        return true;
    }

    ~SdlMixerBackend() override {
        if (!m_bOpen) return;
        // Playback stops first, then the music and the chunks are freed, and only then is the
        // mixer closed: they must not outlive it.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        freeMusic();
        for (auto& kv : m_mapChunks) Mix_FreeChunk(kv.second);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool playMusic(const std::string&, const std::string& fullPath, bool loop) override {
        Mix_HaltMusic();
        // Replaying the same path reuses the loaded music. After a failed load m_pMusic is null,
        // so the next call tries the file again.
        if (m_pMusic && m_strMusicPath != fullPath) freeMusic();
        if (!m_pMusic) m_pMusic = loadMusic(fullPath, m_pMusicSource);
        if (!m_pMusic) {
            log("audio: cannot load music %s (%s)", fullPath.c_str(), Mix_GetError());
            return false;
        }
        m_strMusicPath = fullPath;
        // Mix_PlayMusic counts plays, so 1 means once; Mix_PlayChannel counts repeats, so there
        // once is 0.
        if (Mix_PlayMusic(m_pMusic, loop ? -1 : 1) != 0) {
            log("audio: cannot play music %s (%s)", fullPath.c_str(), Mix_GetError());
            return false;
        }
        return true;
    }

    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    void stopMusic() override { Mix_HaltMusic(); }
    // Mix_PlayingMusic also reports paused music as playing, so the pause needs its own test.
    bool isMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
    void setMusicVolume(float v) override { Mix_VolumeMusic(toMixVolume(v)); }

    unsigned int playEffect(const std::string&, const std::string& fullPath, bool loop) override {
        Mix_Chunk* chunk = chunkFor(fullPath);
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) {
            log("audio: no free channel for %s", fullPath.c_str());
            return 0;
        }
        unsigned int id = m_uNextId++;
        // 0 is the failure result and the mark of an unused table entry, so it is skipped: after
        // 4294967295 the counter wraps to 0 and restarts at 1.
        if (m_uNextId == 0) m_uNextId = 1;
        m_vChannelIds[static_cast<size_t>(channel)] = id;
        return id;
    }

    // If effect 5 ended on channel 3 and effect 9 now plays there, the table holds 9 for that
    // channel, so stopping 5 finds no match and leaves 9 alone.
    void stopEffect(unsigned int id) override {
        for (int ch = 0; ch < kChannels; ++ch) {
            if (m_vChannelIds[static_cast<size_t>(ch)] == id) {
                Mix_HaltChannel(ch);
                m_vChannelIds[static_cast<size_t>(ch)] = 0;
            }
        }
    }

    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        m_vChannelIds.assign(kChannels, 0);
    }
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    void setEffectsVolume(float v) override { Mix_Volume(-1, toMixVolume(v)); }

    bool preloadEffect(const std::string& fullPath) override { return chunkFor(fullPath) != nullptr; }

    bool preloadMusic(const std::string& fullPath) override {
        if (m_pMusic && m_strMusicPath == fullPath) return true;
        SDL_RWops* source = nullptr;
        // The new track is loaded into locals first, so a failed load leaves the current music
        // loaded and playing; a successful one stops it.
        Mix_Music* m = loadMusic(fullPath, source);
        if (!m) {
            log("audio: cannot load music %s (%s)", fullPath.c_str(), Mix_GetError());
            return false;
        }
        if (m_pMusic) {
            Mix_HaltMusic();
            freeMusic();
        }
        m_pMusic = m;
        m_pMusicSource = source;
        m_strMusicPath = fullPath;
        return true;
    }

    // The next playEffect for this path decodes the file again.
    void unloadEffect(const std::string& fullPath) override {
        auto it = m_mapChunks.find(fullPath);
        if (it == m_mapChunks.end()) return;
        // A chunk still playing must not be freed under the mixer.
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
        m_mapChunks.erase(it);
    }

private:
    static int toMixVolume(float v) {
        if (v < 0.f) v = 0.f;
        if (v > 1.f) v = 1.f;
        // Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 and becomes
        // 90 instead of 89.
        return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
    }

    // The mixer's own file loads leak their file handle when a music file does
    // not decode (SDL2_mixer 2.6): a damaged sound met again and again would run
    // the process out of descriptors, and then no save could open its file. The
    // file is opened here and closed here, whatever the decoder made of it.
    static Mix_Music* loadMusic(const std::string& fullPath, SDL_RWops*& source) {
        source = SDL_RWFromFile(fullPath.c_str(), "rb");
        if (!source) return nullptr;
        // The 0 leaves the source with the caller, who must keep it open as long as the music
        // exists.
        Mix_Music* music = Mix_LoadMUS_RW(source, 0);
        if (!music) {
            SDL_RWclose(source);
            source = nullptr;
        }
        return music;
    }

    // The music streams from its file while it plays: both go together.
    void freeMusic() {
        // The music goes first because it still reads from the source. Null members are skipped,
        // so a second call does nothing.
        if (m_pMusic) Mix_FreeMusic(m_pMusic);
        if (m_pMusicSource) SDL_RWclose(m_pMusicSource);
        m_pMusic = nullptr;
        m_pMusicSource = nullptr;
    }

    Mix_Chunk* chunkFor(const std::string& fullPath) {
        auto it = m_mapChunks.find(fullPath);
        if (it != m_mapChunks.end()) return it->second;
        SDL_RWops* source = SDL_RWFromFile(fullPath.c_str(), "rb");
        Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
        // An effect is decoded into memory in full, so unlike music its file can be closed at
        // once. A failed load is not cached and is tried again next time.
        if (source) SDL_RWclose(source);
        if (!chunk) {
            log("audio: cannot load effect %s (%s)", fullPath.c_str(), Mix_GetError());
            return nullptr;
        }
        m_mapChunks[fullPath] = chunk;
        return chunk;
    }

    bool m_bOpen = false;
    Mix_Music* m_pMusic = nullptr;
    SDL_RWops* m_pMusicSource = nullptr;
    std::string m_strMusicPath;
    std::map<std::string, Mix_Chunk*> m_mapChunks;
    std::vector<unsigned int> m_vChannelIds;
    unsigned int m_uNextId = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> createSdlMixerBackend() {
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    if (!backend->open()) return nullptr;
    return backend;
}

}  // namespace engine
