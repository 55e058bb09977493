// AudioBackend over JNI: each call goes to a static method of GameSound on the
// calling thread (the GL thread, attached by the VM). Whatever the Java side
// throws is cleared and taken as "not played".
#include "android/JniAudioBackend.h"
#include <string>
#include "android/JniRefs.h"
#include "engine/AudioBackend.h"
#include "engine/Log.h"

namespace {
// Looks up the Java sound class and its static methods once, then turns AudioBackend calls into
// static JNI calls through them. cacheGameSound has to succeed before createJniAudioBackend gives
// a backend. The backend object holds no state: its calls read the shared g_tSound, and soundEnv
// turns them into no-ops while no class is cached. Calls that carry a path go through withPath,
// which creates and frees the Java string.
const char* const kSoundClass = "com/lyt/game/GameSound";

struct SoundRefs {
    JavaVM* vm = nullptr;
    jclass cls = nullptr;  // a global reference
    // Method IDs are valid only while the class stays loaded, which the global reference in cls
    // ensures.
    jmethodID playMusic, pauseMusic, resumeMusic, stopMusic, isMusicPlaying, setMusicVolume;
    jmethodID playEffect, stopEffect, stopAllEffects, pauseAllEffects, resumeAllEffects, setEffectsVolume;
    jmethodID preloadEffect, unloadEffect;
};
// Assigned in one step after every lookup has succeeded, so a non-null cls means that all the
// method IDs can be used.
SoundRefs g_tSound;

struct MethodEntry {
    // A pointer to member lets one loop fill all the fields: for the first entry, refs.*m.slot is
    // refs.playMusic.
    jmethodID SoundRefs::*slot;
    const char* name;
    const char* signature;
};
const MethodEntry kMethods[] = {
    {&SoundRefs::playMusic, "playMusic", "(Ljava/lang/String;Z)Z"},
    {&SoundRefs::pauseMusic, "pauseMusic", "()V"},
    {&SoundRefs::resumeMusic, "resumeMusic", "()V"},
    {&SoundRefs::stopMusic, "stopMusic", "()V"},
    {&SoundRefs::isMusicPlaying, "isMusicPlaying", "()Z"},
    {&SoundRefs::setMusicVolume, "setMusicVolume", "(F)V"},
    {&SoundRefs::playEffect, "playEffect", "(Ljava/lang/String;Z)I"},
    {&SoundRefs::stopEffect, "stopEffect", "(I)V"},
    {&SoundRefs::stopAllEffects, "stopAllEffects", "()V"},
    {&SoundRefs::pauseAllEffects, "pauseAllEffects", "()V"},
    {&SoundRefs::resumeAllEffects, "resumeAllEffects", "()V"},
    {&SoundRefs::setEffectsVolume, "setEffectsVolume", "(F)V"},
    {&SoundRefs::preloadEffect, "preloadEffect", "(Ljava/lang/String;)Z"},
    {&SoundRefs::unloadEffect, "unloadEffect", "(Ljava/lang/String;)V"},
};

// The environment for one call, or nullptr (then the call does nothing).
JNIEnv* soundEnv() { return g_tSound.cls ? envForThisThread(g_tSound.vm) : nullptr; }

// Tells whether the call just made threw, and clears the exception, since most JNI calls must not
// be made while one is pending.
bool cleared(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

void callVoid(jmethodID method) {
    if (JNIEnv* env = soundEnv()) {
        env->CallStaticVoidMethod(g_tSound.cls, method);
        if (cleared(env)) engine::log("sound: a GameSound call failed");
    }
}

void callWithFloat(jmethodID method, float value) {
    if (JNIEnv* env = soundEnv()) {
        env->CallStaticVoidMethod(g_tSound.cls, method, static_cast<jfloat>(value));
        cleared(env);
    }
}

// Calls `call(env, path)` with the path as a Java string; false when there is
// no VM, the VM has no memory for the string, or the Java side threw.
template <typename Call>
bool withPath(const std::string& fullPath, Call call) {
    JNIEnv* env = soundEnv();
    if (!env) return false;
    jstring path = env->NewStringUTF(fullPath.c_str());
    if (!path) {
        env->ExceptionClear();
        return false;
    }
    call(env, path);
    bool failed = cleared(env);
    // Local references otherwise live until control returns to Java, so a frame that plays many
    // effects would pile them up.
    env->DeleteLocalRef(path);
    return !failed;
}

class JniAudioBackend : public engine::AudioBackend {
public:
    bool playMusic(const std::string&, const std::string& fullPath, bool loop) override {
        jboolean ok = JNI_FALSE;
        // withPath runs first, so ok is read only after a call that completed; if the call threw,
        // && stops before looking at it.
        return withPath(fullPath, [&](JNIEnv* env, jstring path) {
                   ok = env->CallStaticBooleanMethod(g_tSound.cls, g_tSound.playMusic, path, loop ? JNI_TRUE : JNI_FALSE);
               }) &&
               ok == JNI_TRUE;
    }
    void pauseMusic() override { callVoid(g_tSound.pauseMusic); }
    void resumeMusic() override { callVoid(g_tSound.resumeMusic); }
    void stopMusic() override { callVoid(g_tSound.stopMusic); }
    bool isMusicPlaying() const override {
        JNIEnv* env = soundEnv();
        if (!env) return false;
        jboolean on = env->CallStaticBooleanMethod(g_tSound.cls, g_tSound.isMusicPlaying);
        // The exception check comes first because the value returned by a call that threw means
        // nothing.
        return !cleared(env) && on == JNI_TRUE;
    }
    void setMusicVolume(float volume) override { callWithFloat(g_tSound.setMusicVolume, volume); }
    unsigned int playEffect(const std::string&, const std::string& fullPath, bool loop) override {
        jint id = 0;
        bool called = withPath(fullPath, [&](JNIEnv* env, jstring path) {
            id = env->CallStaticIntMethod(g_tSound.cls, g_tSound.playEffect, path, loop ? JNI_TRUE : JNI_FALSE);
        });
        // 0 stands for "not played": a failed call and a Java id of 0 or below both give 0, while
        // an id of 7 is returned as 7.
        return !called || id <= 0 ? 0u : static_cast<unsigned int>(id);
    }
    void stopEffect(unsigned int id) override {
        if (JNIEnv* env = soundEnv()) {
            env->CallStaticVoidMethod(g_tSound.cls, g_tSound.stopEffect, static_cast<jint>(id));
            cleared(env);
        }
    }
    void stopAllEffects() override { callVoid(g_tSound.stopAllEffects); }
    void pauseAllEffects() override { callVoid(g_tSound.pauseAllEffects); }
    void resumeAllEffects() override { callVoid(g_tSound.resumeAllEffects); }
    void setEffectsVolume(float volume) override { callWithFloat(g_tSound.setEffectsVolume, volume); }
    bool preloadEffect(const std::string& fullPath) override {
        jboolean ok = JNI_FALSE;
        return withPath(fullPath,
                        [&](JNIEnv* env, jstring path) {
                            ok = env->CallStaticBooleanMethod(g_tSound.cls, g_tSound.preloadEffect, path);
                        }) &&
               ok == JNI_TRUE;
    }
    // MediaPlayer reads the track when it starts: there is nothing to load first.
    bool preloadMusic(const std::string&) override { return true; }
    void unloadEffect(const std::string& fullPath) override {
        withPath(fullPath, [](JNIEnv* env, jstring path) {
            env->CallStaticVoidMethod(g_tSound.cls, g_tSound.unloadEffect, path);
        });
    }
};
}  // namespace

// Returns false at the first failure and leaves g_tSound as it was. It is called from JNI_OnLoad,
// where FindClass uses the class loader that loaded the library; on a thread attached from native
// code it would see only system classes.
bool cacheGameSound(JavaVM* vm) {
    SoundRefs refs;
    refs.vm = vm;
    JNIEnv* env = envForThisThread(vm);
    if (!env) return false;
    jclass local = env->FindClass(kSoundClass);
    if (!local) {
        env->ExceptionClear();
        engine::log("sound: class %s not found; the game stays silent", kSoundClass);
        return false;
    }
    for (const MethodEntry& m : kMethods) {
        refs.*m.slot = env->GetStaticMethodID(local, m.name, m.signature);
        if (!(refs.*m.slot)) {
            env->ExceptionClear();
            env->DeleteLocalRef(local);
            engine::log("sound: %s.%s%s not found; the game stays silent", kSoundClass, m.name, m.signature);
            return false;
        }
    }
    // The reference from FindClass is local and ends with the current native call, so a global one
    // is needed for the later calls from the GL thread.
    refs.cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!refs.cls) {
        env->ExceptionClear();
        return false;
    }
    g_tSound = refs;
    return true;
}

// Returns null when no class was cached; launch then sets no backend.
std::unique_ptr<engine::AudioBackend> createJniAudioBackend() {
    if (!g_tSound.cls) return nullptr;
    return std::make_unique<JniAudioBackend>();
}
