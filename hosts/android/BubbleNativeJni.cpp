// The native methods of com.lyt.game.BubbleNative: Java arguments converted and
// handed to the Android host. Every call comes on the activity's GL thread.
#include <jni.h>
#include <string>
#include "android/AndroidHost.h"

namespace {
// Forwards each native method of the Java class to the matching android function and keeps no
// state of its own. Strings pass through toString, which copies the characters into a std::string
// and gives the JNI buffer back, so the host never holds memory owned by the VM. A null string, or
// one whose characters cannot be fetched, reaches the host as an empty string.
std::string toString(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        // A null result leaves an OutOfMemoryError pending. It is cleared because configure
        // converts three strings in a row, and most JNI calls must not be made with an exception
        // pending.
        env->ExceptionClear();
        return std::string();
    }
    // The copy has to come before the release, after which chars may point at freed memory.
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_lyt_game_BubbleNative_configure(JNIEnv* env, jclass, jstring assetsDir,
                                                                jstring dataDir, jstring scene, jint story,
                                                                jint level) {
    androidConfigure(toString(env, assetsDir), toString(env, dataDir), toString(env, scene), story, level);
}

JNIEXPORT void JNICALL Java_com_lyt_game_BubbleNative_contextCreated(JNIEnv*, jclass) { androidContextCreated(); }

JNIEXPORT void JNICALL Java_com_lyt_game_BubbleNative_init(JNIEnv*, jclass, jint width, jint height) {
    androidInit(width, height);
}

JNIEXPORT jboolean JNICALL Java_com_lyt_game_BubbleNative_frame(JNIEnv*, jclass, jfloat seconds) {
    return androidFrame(seconds) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_lyt_game_BubbleNative_touch(JNIEnv*, jclass, jint action, jint id, jfloat x,
                                                            jfloat y) {
    androidTouch(action, id, x, y);
}

JNIEXPORT void JNICALL Java_com_lyt_game_BubbleNative_key(JNIEnv*, jclass, jint keyCode) { androidKey(keyCode); }

JNIEXPORT void JNICALL Java_com_lyt_game_BubbleNative_pause(JNIEnv*, jclass) { androidPause(); }

JNIEXPORT void JNICALL Java_com_lyt_game_BubbleNative_resume(JNIEnv*, jclass) { androidResume(); }

JNIEXPORT jboolean JNICALL Java_com_lyt_game_BubbleNative_writeState(JNIEnv* env, jclass, jstring path) {
    return androidWriteState(toString(env, path)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_lyt_game_BubbleNative_shutdown(JNIEnv*, jclass) { androidShutdown(); }

}  // extern "C"
