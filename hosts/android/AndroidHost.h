// The Android host's side of the engine, apart from JNI: what each call of the
// Java activity does (surface, frame, touches in surface pixels, keys, life
// cycle). The JNI entries only convert their arguments and call these.
#pragma once
#include <string>

// Before the first init: where assets are read and data written (empty keeps
// the default) and which scene the launch opens (empty: the logo).
void androidConfigure(const std::string& assetsDir, const std::string& dataDir, const std::string& scene, int story,
                      int level);
// First call: the renderer (GLES2 on a device, nothing drawn without GL), the
// game's scenes, and the launch on a width x height surface. Later calls: the
// surface was re-created, GL objects are rebuilt and the running scene goes on.
void androidInit(int width, int height);
// One frame of `seconds`; nothing while in the background.
void androidFrame(float seconds);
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
