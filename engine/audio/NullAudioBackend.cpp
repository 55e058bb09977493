// The silent backend: keeps the music state and effect ids, and a list of calls.
#include <algorithm>
#include "../AudioBackend.h"

namespace engine {

// Calls are kept in the order they were made, whether or not they changed any state. An id of 0
// marks a call that concerns no single effect.
void NullAudioBackend::record(const std::string& op, const std::string& name, bool loop, unsigned int id) {
    m_vCalls.push_back({op, name, loop, id});
}

// An empty name matches every entry of that op, so countOf("stopMusic", "") counts all stops.
// Otherwise both strings must match exactly.
int NullAudioBackend::countOf(const std::string& op, const std::string& name) const {
    return static_cast<int>(std::count_if(m_vCalls.begin(), m_vCalls.end(), [&](const AudioCall& c) {
        return c.op == op && (name.empty() || c.name == name);
    }));
}

bool NullAudioBackend::playMusic(const std::string& name, const std::string&, bool loop) {
    record("playMusic", name, loop, 0);
    m_strMusic = name;
    m_bMusicOn = true;
    m_bMusicPaused = false;
    return true;
}

void NullAudioBackend::pauseMusic() {
    record("pauseMusic", "", false, 0);
    // A pause with no music on is still recorded but leaves the flag alone, so only music that is
    // on can be marked paused.
    if (m_bMusicOn) m_bMusicPaused = true;
}

void NullAudioBackend::resumeMusic() {
    record("resumeMusic", "", false, 0);
    m_bMusicPaused = false;
}

void NullAudioBackend::stopMusic() {
    record("stopMusic", "", false, 0);
    m_bMusicOn = false;
    m_bMusicPaused = false;
}

unsigned int NullAudioBackend::playEffect(const std::string& name, const std::string&, bool loop) {
    unsigned int id = m_uNextId++;
    record("playEffect", name, loop, id);
    m_vActive.push_back(id);
    return id;
}

void NullAudioBackend::stopEffect(unsigned int id) {
    record("stopEffect", "", false, id);
    // An unknown or already stopped id leaves the list as it was.
    m_vActive.erase(std::remove(m_vActive.begin(), m_vActive.end(), id), m_vActive.end());
}

void NullAudioBackend::stopAllEffects() {
    record("stopAllEffects", "", false, 0);
    m_vActive.clear();
}

void NullAudioBackend::pauseAllEffects() { record("pauseAllEffects", "", false, 0); }
void NullAudioBackend::resumeAllEffects() { record("resumeAllEffects", "", false, 0); }

// The record's name field holds the full path here, while playEffect records the short name, so
// countOf has to be asked with the path.
bool NullAudioBackend::preloadEffect(const std::string& fullPath) {
    record("preloadEffect", fullPath, false, 0);
    return true;
}

bool NullAudioBackend::preloadMusic(const std::string& fullPath) {
    record("preloadMusic", fullPath, false, 0);
    return true;
}

}  // namespace engine
