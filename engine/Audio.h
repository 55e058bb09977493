// The audio engine the game calls: one background music track and any number of
// effects, by file name below the asset tree. A missing file is logged, never fatal.
#pragma once
#include <memory>
#include <string>

namespace engine {

class AudioBackend;
class NullAudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();
    static AudioEngine* sharedEngine() { return getInstance(); }
    // Stops everything and drops the backend (back to a fresh null backend).
    static void end();

    // Hosts choose the backend; a null argument installs a fresh null backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return m_pBackend.get(); }
    // The recording backend when the null one is installed, else nullptr.
    NullAudioBackend* getNullBackend() const;

    void playBackgroundMusic(const char* file, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic(bool releaseData = false);
    bool isBackgroundMusicPlaying() const;
    void preloadBackgroundMusic(const char* file);
    void setBackgroundMusicVolume(float volume);

    // Returns the sound id (> 0), or 0 when the file is missing or cannot play.
    unsigned int playEffect(const char* file, bool loop = false);
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const char* file);
    void unloadEffect(const char* file);
    void setEffectsVolume(float volume);

private:
    AudioEngine();
    // Full path of an existing file, or empty after logging.
    std::string resolve(const char* file, const char* what) const;

    std::unique_ptr<AudioBackend> m_pBackend;
};

}  // namespace engine
