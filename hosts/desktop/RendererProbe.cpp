// The renderer decision: the child-process probe of the GL driver and its cache.
#include "desktop/RendererProbe.h"
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "sdl/SdlGLContext.h"
#include "engine/Log.h"

// Decides whether the desktop draws with GL or on the CPU. An explicit choice is obeyed at once;
// otherwise decideRenderer looks for a cached answer under the current machine key, and failing
// that starts this same program as a child, which runs runGLProbe and prints the driver's name.
// The parent reads the name through a pipe, stores it and judges it with isSoftwareGL. The text
// printed by runGLProbe and the text searched for in runChild must stay the same.
extern char** environ;

namespace {

const char* kCacheFile = "renderer-probe.txt";
// Limits each wait for output, starting afresh after every piece read.
const int kProbeTimeoutMs = 10000;

std::string envOr(const char* name) {
    // An unset variable and an empty one give the same key.
    const char* v = std::getenv(name);
    return v ? v : "";
}

// What decides which driver a window gets; a cached answer holds while this is unchanged.
std::string machineKey() {
    // With the host name in the key, a settings directory shared by two machines does not pass
    // one's answer to the other.
    struct utsname u;
    const std::string host = uname(&u) == 0 ? u.nodename : "";
    return "host=" + host + " video=" + envOr("SDL_VIDEODRIVER") + " display=" + envOr("DISPLAY") +
           " wayland=" + envOr("WAYLAND_DISPLAY") + " libgl-software=" + envOr("LIBGL_ALWAYS_SOFTWARE") +
           " gallium=" + envOr("GALLIUM_DRIVER") + " loader=" + envOr("MESA_LOADER_DRIVER_OVERRIDE");
}

// The child's answer: the GL renderer's name, empty when it made no context.
bool runChild(std::string& glRenderer) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char arg0[] = "bubble-ark", arg1[] = "--probe-gl";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = -1;
    // Linux's link to the running executable, so the child is this very program wherever it was
    // started from.
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read() would not see the end of the stream
    // when the child exits.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return false;
    }
    std::string out;
    char buf[512];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, kProbeTimeoutMs) <= 0) {  // a driver that hangs: no GL
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, (size_t)n);
    }
    close(fds[0]);
    int status = 0;
    // Reaps the child, killed or not, so no zombie stays behind. A killed one fails WIFEXITED
    // below, so a timeout counts as no GL.
    waitpid(pid, &status, 0);
    // Searched for anywhere in the output, so lines printed earlier by a driver do no harm. The 12
    // below is the length of this prefix, and the name ends at the line break.
    const size_t at = out.find("gl-renderer ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return false;
    glRenderer = out.substr(at + 12);
    glRenderer = glRenderer.substr(0, glRenderer.find('\n'));
    return true;
}

bool readCache(const std::string& path, const std::string& key, std::string& glRenderer) {
    std::ifstream in(path);
    if (!in) return false;
    std::string keyLine, rendererLine;
    if (!std::getline(in, keyLine) || !std::getline(in, rendererLine) || keyLine.rfind("key ", 0) != 0 ||
        rendererLine.rfind("gl-renderer ", 0) != 0) {
        engine::log("desktop: %s is not a renderer probe's answer; probing again", path.c_str());
        return false;
    }
    // A key that differs is the normal sign of a changed setup, so it leads to a new probe without
    // a log line.
    if (keyLine.substr(4) != key) return false;
    glRenderer = rendererLine.substr(12);
    return true;
}

// Replaced whole or not at all: written beside it, then renamed over it.
void writeCache(const std::string& path, const std::string& key, const std::string& glRenderer) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << "key " << key << "\ngl-renderer " << glRenderer << "\n";
        // Flushing shows a full disk before the rename, so a half-written file cannot replace a
        // good one.
        if (!out.flush()) {
            std::remove(tmp.c_str());
            return;
        }
    }
    // A cache that cannot be written costs no more than another probe at the next start.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) std::remove(tmp.c_str());
}

}  // namespace

bool isSoftwareGL(const std::string& glRenderer) {
    std::string s = glRenderer;
    // Drivers vary in their capitals: "SwiftShader" is found as "swiftshader".
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

RendererDecision decideRenderer(RendererChoice choice, const std::string& source, const std::string& settingsDir) {
    RendererDecision d;
    if (choice != RendererChoice::Auto) {
        d.software = choice == RendererChoice::Software;
        d.reason = "asked for by " + (source.empty() ? std::string("the options") : source);
        return d;
    }
    const std::string key = machineKey();
    const std::string path = (settingsDir.empty() ? std::string(".") : settingsDir) + "/" + kCacheFile;
    std::string glRenderer;
    bool cached = readCache(path, key, glRenderer);
    if (!cached) {
        // A failed probe is cached as "none" too, so a machine without GL does not pay for a child
        // at each start.
        if (!runChild(glRenderer)) glRenderer = "none";
        writeCache(path, key, glRenderer);
    }
    const char* how = cached ? "as probed before" : "probed now";
    if (glRenderer == "none") {
        d.software = true;
        d.reason = std::string("no GL context could be made (") + how + ")";
    } else {
        // A driver that gave no name is stored as "unknown", which matches no software rasteriser,
        // so GL is used.
        d.software = isSoftwareGL(glRenderer);
        d.reason = "GL would be " + glRenderer + (d.software ? ", a software rasteriser (" : ", a hardware driver (") +
                   how + ")";
    }
    return d;
}

int runGLProbe() {
    if (SDL_Init(0) != 0) return 1;
    SdlGLContext context;
    std::string error;
    if (!context.open("bubble-ark probe", 16, 16, false, false, error)) {
        SDL_Quit();
        return 1;
    }
    // Through SDL's loader: GL itself is the renderer's business (engine/render).
    using GetStringFn = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGLRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGLRenderer) : nullptr;
    std::printf("gl-renderer %s\n", name ? reinterpret_cast<const char*>(name) : "unknown");
    // Standard output is a pipe here and buffered in blocks; the flush sends the answer before the
    // context is taken down.
    std::fflush(stdout);
    context.close();
    SDL_Quit();
    return 0;
}
