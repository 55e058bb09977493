// The Android host as built for the device (the Android CMake file, __ANDROID__)
// on a real GLES2 context (Mesa's EGL pbuffer), taken through what a phone does
// to it: home and back on a kept context, a lost context and a new one, and
// surfaces of another size. Live GL textures and the resident memory must stay
// flat over ten such cycles, and a tap on a button where the new size draws it
// must act. Prints the figures; exits 1 on a failed check, 77 without EGL.
//   egl_surface_cycle ASSETS_DIR DATA_DIR
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "NativeEventSink.h"
#include "android/AndroidHost.h"

namespace {
int g_iFailed = 0, g_iPassed = 0;

void check(bool ok, const std::string& what) {
    if (ok) {
        ++g_iPassed;
        return;
    }
    ++g_iFailed;
    std::printf("FAILED: %s\n", what.c_str());
}

struct EventLog : NativeEventSink {
    std::vector<std::string> events;
    bool onNativeEvent(int, const std::string& text) override {
        events.push_back(text);
        return true;
    }
    bool has(const std::string& text) const {
        for (const std::string& e : events)
            if (e == text) return true;
        return false;
    }
};

struct Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;

    bool open() {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
        const EGLint attrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, attrs, &config, 1, &count) || count != 1) return false;
        const EGLint size[] = {EGL_WIDTH, 1080, EGL_HEIGHT, 1920, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, size);
        return surface != EGL_NO_SURFACE && newContext();
    }
    // GLSurfaceView's way after a lost context: the old one destroyed, a new one current.
    bool newContext() {
        if (context != EGL_NO_CONTEXT) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
        return context != EGL_NO_CONTEXT && eglMakeCurrent(display, surface, surface, context);
    }
    void close() {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglTerminate(display);
    }
};

// Texture names the driver holds in the current context (names are handed out
// from 1 up, and the game makes far fewer than this).
int liveTextures() {
    int live = 0;
    for (GLuint name = 1; name < 20000; ++name) live += glIsTexture(name) == GL_TRUE;
    return live;
}

double rssMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void frames(int n) {
    for (int i = 0; i < n; ++i) androidFrame(1.f / 60.f);
}

void tap(float x, float y) {
    androidTouch(0, 0, x, y);
    frames(1);
    androidTouch(2, 0, x, y);
    frames(2);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: egl_surface_cycle ASSETS_DIR DATA_DIR\n");
        return 2;
    }
    Egl egl;
    if (!egl.open()) {
        std::printf("egl cycle: no EGL pbuffer GLES2 context here; skipped\n");
        return 77;
    }
    EventLog log;
    setNativeEventSink(&log);
    androidConfigure(argv[1], argv[2], "game", 1, 1);
    androidInit(540, 960);
    frames(240);  // the ready and go signs, then play
    const int texturesAtStart = liveTextures();
    const double rssAtStart = rssMiB();
    check(texturesAtStart > 0, "the game uploads textures on the GL context");
    std::printf("egl cycle: start: %d live textures, %.1f MiB resident\n", texturesAtStart, rssAtStart);

    // Ten cycles of home and back (pause, resume, the surface again), between
    // the two sizes: five on the kept context (home and back on most phones),
    // then five on a new one each time (a context the system took).
    std::vector<int> textures;
    std::vector<double> rss;
    std::vector<int> widths;
    for (int cycle = 0; cycle < 10; ++cycle) {
        const bool lost = cycle >= 5;
        const int w = cycle % 2 == 0 ? 1080 : 540, h = w * 16 / 9;
        androidPause();
        frames(5);  // nothing runs in the background
        if (lost) {
            if (!egl.newContext()) {
                check(false, "a new context could not be made");
                break;
            }
            androidContextCreated();  // as GLSurfaceView's onSurfaceCreated tells it
        }
        androidResume();
        androidInit(w, h);
        frames(30);
        textures.push_back(liveTextures());
        rss.push_back(rssMiB());
        widths.push_back(w);
        std::printf("egl cycle %d (%s context, %dx%d): %d live textures, %.1f MiB resident\n", cycle + 1,
                    lost ? "new" : "kept", w, h, textures.back(), rss.back());
        check(textures.back() == texturesAtStart, "cycle " + std::to_string(cycle + 1) + ": " +
                                                      std::to_string(textures.back()) + " live textures, not " +
                                                      std::to_string(texturesAtStart));
    }
    // The decoded sheets are not kept twice: memory at each size stays within a
    // few MiB (allocator slack) over the cycles, where a leak grew by tens a
    // cycle. (The two sizes differ by the renderer's per-pixel buffers.)
    for (int size : {1080, 540}) {
        double least = 1e9, most = 0.0;
        for (size_t i = 0; i < rss.size(); ++i) {
            if (widths[i] != size) continue;
            least = std::min(least, rss[i]);
            most = std::max(most, rss[i]);
        }
        check(most - least < 8.0, "at width " + std::to_string(size) + " resident memory ranged from " +
                                      std::to_string(least) + " to " + std::to_string(most) + " MiB");
    }

    // The last surface was 1080x1920 on a new context; 540x960 and then
    // 1080x1920 again on the kept one: the pause button (55, 920 in design
    // points) is at (110, 80).
    androidInit(540, 960);
    frames(10);
    androidInit(1080, 1920);
    frames(10);
    tap(110.f, 80.f);
    frames(30);
    check(log.has("GamePause"), "a tap on the pause button at its place on a 1080x1920 surface pauses");

    androidShutdown();
    setNativeEventSink(nullptr);
    egl.close();
    std::printf("%d passed, %d failed\n", g_iPassed, g_iFailed);
    return g_iFailed == 0 ? 0 : 1;
}
