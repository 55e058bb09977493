// What the audio engine needs from a sound library. The desktop host installs the
// SDL2_mixer backend; tests and headless runs keep the null one, which plays
// nothing and records every call so a test can ask "which effect was played?".
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // fullPath is resolved and known to exist; name is what the game asked for.
    virtual bool playMusic(const std::string& name, const std::string& fullPath, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;  // playing and not paused
    virtual void setMusicVolume(float volume) = 0;
    // Returns a sound id > 0, or 0 when the sound cannot be played.
    virtual unsigned int playEffect(const std::string& name, const std::string& fullPath, bool loop) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual bool preloadEffect(const std::string& fullPath) = 0;
    virtual bool preloadMusic(const std::string& fullPath) = 0;
    virtual void unloadEffect(const std::string& fullPath) = 0;
};

// One call seen by the null backend.
struct AudioCall {
    std::string op;    // "playMusic", "pauseMusic", "resumeMusic", "stopMusic", "playEffect",
                       // "stopEffect", "stopAllEffects", "pauseAllEffects", "resumeAllEffects",
                       // "preloadEffect", "preloadMusic", "missing"
    std::string name;  // file as the game named it (empty for calls without a file)
    bool loop = false;
    unsigned int id = 0;  // effect id returned or stopped
};

class NullAudioBackend : public AudioBackend {
public:
    bool playMusic(const std::string& name, const std::string& fullPath, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return m_bMusicOn && !m_bMusicPaused; }
    void setMusicVolume(float volume) override { m_fMusicVolume = volume; }
    unsigned int playEffect(const std::string& name, const std::string& fullPath, bool loop) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override { m_fEffectsVolume = volume; }
    bool preloadEffect(const std::string& fullPath) override;
    bool preloadMusic(const std::string& fullPath) override;
    void unloadEffect(const std::string&) override {}

    const std::vector<AudioCall>& calls() const { return m_vCalls; }
    void clearCalls() { m_vCalls.clear(); }
    // Effects started and not yet stopped (looping ones stay until stopped; others
    // are taken as finished only when stopped, which is enough for the tests).
    const std::vector<unsigned int>& activeEffects() const { return m_vActive; }
    bool isMusicPaused() const { return m_bMusicPaused; }
    const std::string& currentMusic() const { return m_strMusic; }
    int countOf(const std::string& op, const std::string& name = std::string()) const;
    void record(const std::string& op, const std::string& name, bool loop, unsigned int id);

private:
    std::vector<AudioCall> m_vCalls;
    std::vector<unsigned int> m_vActive;
    unsigned int m_uNextId = 1;
    std::string m_strMusic;
    bool m_bMusicOn = false, m_bMusicPaused = false;
    float m_fMusicVolume = 1.f, m_fEffectsVolume = 1.f;
};

// The SDL2_mixer backend (ogg and mp3); nullptr when no audio device can be opened.
std::unique_ptr<AudioBackend> createSdlMixerBackend();
// The browser's Web Audio backend (ogg and mp3 through the browser's decoders);
// nullptr when the page has no audio context.
std::unique_ptr<AudioBackend> createWebAudioBackend();

}  // namespace engine
