// Sounds: whatever an effect or a music file holds (Ogg Vorbis, MP3, or
// anything posing as one), SDL2_mixer's decoders either refuse it with a log
// line or decode it, and playing and stopping it does not fault. The mixer runs
// on SDL's dummy audio driver, which pulls samples as a sound card would.
#include <dirent.h>
#include <memory>
#include <string>
#include "FuzzQuietLog.h"
#include "FuzzSupport.h"
#include "engine/AudioBackend.h"

using namespace engine;

namespace {
std::string s_dir;
std::unique_ptr<AudioBackend> s_backend;
size_t s_openFiles = 0;

size_t openFiles() {
    size_t n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    s_dir = fuzz::scratchDir("sound");
    s_backend = createSdlMixerBackend();
    if (!s_backend) {
        std::fprintf(stderr, "fuzz_sound: no mixer (set SDL_AUDIODRIVER=dummy)\n");
        std::abort();
    }
    s_openFiles = openFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the file's name: the decoders look at the bytes, the
    // name only says what the game would have called it.
    const char* ext = size > 0 && (data[0] & 1) ? ".mp3" : ".ogg";
    const std::string path = s_dir + "sound" + ext;
    fuzz::writeFile(path, data, size);
    if (s_backend->preloadEffect(path)) {
        unsigned int id = s_backend->playEffect("sound", path, false);
        if (id) s_backend->stopEffect(id);
    }
    s_backend->unloadEffect(path);
    if (s_backend->preloadMusic(path)) {
        s_backend->playMusic("music", path, false);
        s_backend->stopMusic();
    }
    // The music stays loaded (and its file open): the next input's file replaces it.
    fuzz::removeFile(path);
    // A sound that does not decode must not leave its file open.
    FUZZ_CHECK(openFiles() <= s_openFiles + 1);
    return 0;
}
