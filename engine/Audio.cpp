// Audio engine front: resolves names through the file utilities and forwards to
// the installed backend.
#include "Audio.h"
#include "AudioBackend.h"
#include "FileUtils.h"
#include "Log.h"

namespace engine {
namespace {
// Turns requests by file name into calls on a replaceable backend, through one engine made on
// first use. Names to play or preload pass through resolve(), whose empty result means failure and
// keeps the request from the backend's play and preload calls. Volume, pause and resume calls go
// straight on. The constructor and setBackend() see to it that a backend is installed at all
// times, so the forwarding methods call it without a test.
AudioEngine* s_pAudio = nullptr;
}

AudioEngine::AudioEngine() : m_pBackend(new NullAudioBackend()) {}

AudioEngine* AudioEngine::getInstance() {
    if (!s_pAudio) s_pAudio = new AudioEngine();
    return s_pAudio;
}

void AudioEngine::end() {
    // Returns early so that shutting down does not create an engine just to stop it.
    if (!s_pAudio) return;
    s_pAudio->stopAllEffects();
    s_pAudio->stopBackgroundMusic(true);
    delete s_pAudio;
    s_pAudio = nullptr;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is silenced before it is replaced. Volumes and preloads are not handed over,
    // so the caller has to repeat them for the new one.
    if (m_pBackend) {
        m_pBackend->stopAllEffects();
        m_pBackend->stopMusic();
    }
    // A null argument installs the null backend, which keeps m_pBackend usable.
    m_pBackend = backend ? std::move(backend) : std::unique_ptr<AudioBackend>(new NullAudioBackend());
}

NullAudioBackend* AudioEngine::getNullBackend() const {
    return dynamic_cast<NullAudioBackend*>(m_pBackend.get());
}

std::string AudioEngine::resolve(const char* file, const char* what) const {
    if (!file || !*file) {
        log("AudioEngine: %s without a file name", what);
        return std::string();
    }
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(file);
    if (!fu->isFileExist(full)) {
        log("AudioEngine: %s: file not found: %s", what, full.c_str());
        return std::string();
    }
    return full;
}

void AudioEngine::playBackgroundMusic(const char* file, bool loop) {
    std::string full = resolve(file, "music");
    if (full.empty()) {
        // Music already playing is left alone. The null backend still records the request, under
        // the name as given or an empty one for nullptr.
        if (NullAudioBackend* n = getNullBackend()) n->record("playMusic", file ? file : "", loop, 0);
        return;
    }
    if (!m_pBackend->playMusic(file, full, loop)) log("AudioEngine: cannot play music %s", full.c_str());
}

void AudioEngine::pauseBackgroundMusic() { m_pBackend->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { m_pBackend->resumeMusic(); }
void AudioEngine::stopBackgroundMusic(bool) { m_pBackend->stopMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return m_pBackend->isMusicPlaying(); }

void AudioEngine::preloadBackgroundMusic(const char* file) {
    std::string full = resolve(file, "music preload");
    if (!full.empty()) m_pBackend->preloadMusic(full);
}

void AudioEngine::setBackgroundMusicVolume(float volume) { m_pBackend->setMusicVolume(volume); }

unsigned int AudioEngine::playEffect(const char* file, bool loop) {
    std::string full = resolve(file, "effect");
    if (full.empty()) {
        if (NullAudioBackend* n = getNullBackend()) n->record("playEffect", file ? file : "", loop, 0);
        return 0;
    }
    // An id of 0 means failure, whether the file or the backend was at fault; stopEffect() ignores
    // 0, so callers may pass the result on unchecked.
    unsigned int id = m_pBackend->playEffect(file, full, loop);
    if (id == 0) log("AudioEngine: cannot play effect %s", full.c_str());
    return id;
}

void AudioEngine::stopEffect(unsigned int soundId) {
    if (soundId != 0) m_pBackend->stopEffect(soundId);
}

void AudioEngine::stopAllEffects() { m_pBackend->stopAllEffects(); }
void AudioEngine::pauseAllEffects() { m_pBackend->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { m_pBackend->resumeAllEffects(); }

void AudioEngine::preloadEffect(const char* file) {
    std::string full = resolve(file, "effect preload");
    if (!full.empty()) m_pBackend->preloadEffect(full);
}

void AudioEngine::unloadEffect(const char* file) {
    if (!file) return;
    // Unlike preloadEffect() this does not test that the file exists, so the request reaches the
    // backend even if the file has since gone.
    m_pBackend->unloadEffect(FileUtils::getInstance()->fullPathForFilename(file));
}

void AudioEngine::setEffectsVolume(float volume) { m_pBackend->setEffectsVolume(volume); }

}  // namespace engine
