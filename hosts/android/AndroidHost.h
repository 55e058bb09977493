// The Android host's side of the engine, apart from JNI: what each call of the
// Java activity does (surface, frame, touches in surface pixels, keys, life
// cycle). The JNI entries only convert their arguments and call these.
#pragma once
#include <memory>
#include <string>

namespace engine {
class AudioBackend;
}

// Before the first init: where assets are read and data written (empty keeps
// the default) and which scene the launch opens (empty: the logo).
void androidConfigure(const std::string& assetsDir, const std::string& dataDir, const std::string& scene, int story,
                      int level);
// The sound the first launch installs (the Java side's players, when the
// library was loaded by a VM that has them); without one the engine stays silent.
void androidSetAudioBackendMaker(std::unique_ptr<engine::AudioBackend> (*maker)());
// The GL thread made a new GL context (GLSurfaceView's onSurfaceCreated): the
// next init rebuilds every GL object on it, since the old context took them all.
void androidContextCreated();
// The surface is width x height. First call: the renderer (GLES2 on a device,
// nothing drawn without GL), the game's scenes, and the launch. Later calls:
// the new size is taken; when the GL context is a new one every GL object is
// rebuilt on it, when it was kept nothing is rebuilt (its objects still live).
// A new context is known from androidContextCreated or from EGL's current one.
void androidInit(int width, int height);
// One frame of `seconds`; nothing while in the background. False once the game
// has ended (the player said yes to leaving): the activity then finishes.
bool androidFrame(float seconds);
// action: 0 down, 1 move, 2 up, 3 cancel; x, y in surface pixels from the top left.
void androidTouch(int action, int id, float x, float y);
// Android key codes: 4 back, 82 menu; others are ignored.
void androidKey(int keyCode);
void androidPause();
void androidResume();
// The gameplay scene's state as JSON in path; false when no game runs.
bool androidWriteState(const std::string& path);
// The end of the run: the engine is back to its state at load.
void androidShutdown();
