// The engine's sound on Android, played by the Java side (com.lyt.game.GameSound:
// SoundPool for effects, MediaPlayer for music) through JNI: no native audio
// library is needed on the device.
#pragma once
#include <jni.h>
#include <memory>

namespace engine {
class AudioBackend;
}

// Looks up GameSound's static methods on the loading thread (a lookup by name
// on a thread native code attached would not find the app's classes). False,
// with a log line and no pending exception, when the class is not there.
bool cacheGameSound(JavaVM* vm);
// A backend calling the cached methods; nullptr when cacheGameSound failed.
std::unique_ptr<engine::AudioBackend> createJniAudioBackend();
