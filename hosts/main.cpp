// The bubble-ark executable: parses the command line and runs the game in a
// window or headless. Bad options and unreadable files exit with code 2.
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "common/AppIdentity.h"
#include "common/AppScenes.h"
#include "common/InputScript.h"
#include "common/RendererChoice.h"
#include "common/SceneRegistry.h"
#include "common/StateDump.h"
#include "desktop/DesktopHost.h"
#include "desktop/RendererProbe.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "headless/HeadlessHost.h"
#include "showcase/ShowcaseScene.h"

namespace {

// Goes to stdout for --help, and to stderr after an unknown option or an option lacking its value.
// The names, defaults and bounds here are plain text, so a change in parse() or in the 600-frame
// default of runHeadless() has to be repeated here by hand.
const char* kUsage =
    "usage: bubble-ark [options]\n"
    "  --headless           run without a window (virtual clock, 1/60 s per frame unless --frame-interval)\n"
    "  --frames N           stop after N frames (headless default: 600)\n"
    "  --screenshot FILE    write a PNG of the last frame\n"
    "  --data-dir DIR       writable directory for settings and progress\n"
    "  --assets DIR         asset tree (default: the build's assets, then ./assets)\n"
    "  --input FILE         scripted input: 'FRAME down|move|up X Y' or 'FRAME key back|menu'\n"
    "  --scene NAME         first scene: logo (the default), title, story, level, game, showcase\n"
    "  --story S --level L  story for --scene level and game, level for --scene game (1-based)\n"
    "  --dump FILE          write the game state as JSON when the run ends\n"
    "  --clock SECONDS      headless: the game's clock starts at this time (seconds since\n"
    "                       1970) and runs with the virtual frames, so a run repeats exactly\n"
    "  --frame-interval T   headless: virtual seconds per frame, a decimal or a fraction\n"
    "                       such as 1/20 (default 1/60, at most 1/20)\n"
    "  --log-touches        log every touch the showcase scene receives\n"
    "  --no-audio           keep the sound off\n"
    "  --renderer R         auto (the default), gl or software (also BA_RENDERER=R); auto draws\n"
    "                       with GL on a hardware driver and with the CPU where GL would be\n"
    "                       software or absent; headless, auto means gl\n"
    "  --help               this text\n";

// The defaults double as "not given" marks for the code after parse(): an empty string, frames -1
// and clock -1 are values that the checks in parse() never store for a number, so the sign alone
// tells whether the option was used.
struct CommandLine {
    bool headless = false;
    int frames = -1;
    std::string screenshot, dataDir, assets, input, dump;
    LaunchOptions launch;
    bool logTouches = false;
    bool audio = true;
    // Kept apart from the choice itself because "--renderer auto" also stores Auto; with this flag
    // set, main() leaves BA_RENDERER unread.
    bool rendererGiven = false;
    RendererChoice renderer = RendererChoice::Auto;
    long long clock = -1;  // -1: the machine's clock
    float frameInterval = 1.0f / 60.0f;
};

// stat follows symbolic links, so a link to a directory counts; a missing or unreachable path
// gives false just as a plain file does.
bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Accepts the text only if strtol consumed all of it: "12x" stops at the x and is refused, and so
// is empty text. The range is checked while the value is still a long, so the cast to int cannot
// cut it. On failure out keeps its old value.
bool parseCount(const char* text, int lo, int hi, int& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || !*text || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// A frame interval as "0.05" or "1/20": positive and at most 1/20 s, the
// longest step the director takes.
bool parseFrameInterval(const char* text, float& out) {
    char* end = nullptr;
    // Cleared once for both strtod calls, since the library sets errno on a range error but does
    // not reset it on success.
    errno = 0;
    double v = std::strtod(text, &end);
    if (errno != 0 || end == text) return false;
    // For "1/20" the first strtod stops at the slash with v = 1, the second reads d = 20, and v
    // becomes 0.05. A divisor of zero, below zero or NaN fails the d > 0 test before the division.
    if (*end == '/') {
        const char* den = end + 1;
        double d = std::strtod(den, &end);
        if (errno != 0 || end == den || !(d > 0.0)) return false;
        v /= d;
    }
    // Written as !(v > 0.0) so that a NaN, which strtod accepts as text, is refused too. The 1e-9
    // of slack forgives rounding in the division; a value that close above 1/20 still becomes the
    // same float as 1.0f / 20.0f, so HeadlessHost::setFrameInterval accepts it as well.
    if (*end != '\0' || !(v > 0.0) || v > 1.0 / 20.0 + 1e-9) return false;
    out = static_cast<float>(v);
    return true;
}

// 0: run; 1: --help printed; 2: error printed.
int parse(int argc, char** argv, CommandLine& cl) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Captures i by reference and moves it on, so the loop continues behind the value. The
        // next argument is taken whatever it looks like: in "--frames -5" the -5 reaches
        // parseCount, which refuses it by range.
        auto value = [&](const char*& out) -> bool {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "bubble-ark: %s needs a value\n%s", arg.c_str(), kUsage);
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            // Ends the parse at once: a mistake before --help has already returned 2, while
            // arguments after it are not looked at.
            std::fputs(kUsage, stdout);
            return 1;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--log-touches") {
            cl.logTouches = true;
        } else if (arg == "--no-audio") {
            cl.audio = false;
        } else if (arg == "--frames" || arg == "--story" || arg == "--level") {
            if (!value(v)) return 2;
            int n = 0;
            // Both ranges start at 1, as stories and levels are counted from 1 and a frame count
            // of 0 would look like "not given" later on.
            bool ok = arg == "--frames" ? parseCount(v, 1, 100000000, n) : parseCount(v, 1, 1000, n);
            if (!ok) {
                std::fprintf(stderr, "bubble-ark: %s wants a positive whole number, not \"%s\"\n", arg.c_str(), v);
                return 2;
            }
            if (arg == "--frames") cl.frames = n;
            else if (arg == "--story") cl.launch.story = n;
            else cl.launch.level = n;
        } else if (arg == "--clock") {
            if (!value(v)) return 2;
            char* end = nullptr;
            errno = 0;
            long long t = std::strtoll(v, &end, 10);
            // Negative times are refused, which keeps -1 free to mean the machine's clock; 0 is a
            // valid start.
            if (errno != 0 || !*v || *end != '\0' || t < 0) {
                std::fprintf(stderr, "bubble-ark: --clock wants seconds since 1970, not \"%s\"\n", v);
                return 2;
            }
            cl.clock = t;
        } else if (arg == "--frame-interval") {
            if (!value(v)) return 2;
            if (!parseFrameInterval(v, cl.frameInterval)) {
                std::fprintf(stderr, "bubble-ark: --frame-interval wants seconds above 0 and at most 1/20, not \"%s\"\n", v);
                return 2;
            }
        } else if (arg == "--screenshot") {
            if (!value(v)) return 2;
            cl.screenshot = v;
        } else if (arg == "--dump") {
            if (!value(v)) return 2;
            cl.dump = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return 2;
            cl.dataDir = v;
        } else if (arg == "--assets") {
            if (!value(v)) return 2;
            cl.assets = v;
        } else if (arg == "--input") {
            if (!value(v)) return 2;
            cl.input = v;
        } else if (arg == "--renderer") {
            if (!value(v)) return 2;
            if (!parseRendererChoice(v, cl.renderer)) {
                std::fprintf(stderr, "bubble-ark: --renderer wants auto, gl or software, not \"%s\"\n", v);
                return 2;
            }
            cl.rendererGiven = true;
        } else if (arg == "--scene") {
            if (!value(v)) return 2;
            cl.launch.scene = v;
        } else {
            std::fprintf(stderr, "bubble-ark: unknown option \"%s\"\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    return 0;
}

// An output file that cannot be created is reported before the run, not after it.
bool canWrite(const char* option, const std::string& path) {
    if (path.empty()) return true;
    // Has to be asked before fopen, which creates a missing file; afterwards there would be no
    // telling whether the file was there already.
    bool existed = ::access(path.c_str(), F_OK) == 0;
    // Append mode tests for write access without emptying a file that exists, so an earlier result
    // survives a run that is refused by a later check.
    FILE* fp = std::fopen(path.c_str(), "ab");
    if (!fp) {
        std::fprintf(stderr, "bubble-ark: %s: cannot write \"%s\": %s\n", option, path.c_str(), std::strerror(errno));
        return false;
    }
    std::fclose(fp);
    if (!existed) ::unlink(path.c_str());
    return true;
}

// Checks what can be checked before anything starts, so errors come out clean.
bool validate(CommandLine& cl, InputScript& script) {
    // Tries the directory built into the program, then ./assets under the working directory.
    // Finding neither is only logged, and the path stays empty, which makes HeadlessHost keep the
    // asset root it has. A directory named by the user gets no such fallback.
    if (cl.assets.empty()) {
#ifdef BA_DEFAULT_ASSETS
        if (isDirectory(BA_DEFAULT_ASSETS)) cl.assets = BA_DEFAULT_ASSETS;
#endif
        if (cl.assets.empty() && isDirectory("assets")) cl.assets = "assets";
        if (cl.assets.empty()) engine::log("no asset directory found; running without assets");
    } else if (!isDirectory(cl.assets)) {
        std::fprintf(stderr, "bubble-ark: --assets: \"%s\" is not a directory\n", cl.assets.c_str());
        return false;
    }
    // A missing directory is made; anything else in its place would keep no progress.
    struct stat st;
    // A stat that fails lets the path through, so a directory that does not exist yet is no error
    // here.
    if (!cl.dataDir.empty() && ::stat(cl.dataDir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "bubble-ark: --data-dir: \"%s\" is not a directory\n", cl.dataDir.c_str());
        return false;
    }
    if (!cl.input.empty()) {
        std::string error;
        if (!script.loadFile(cl.input, error)) {
            std::fprintf(stderr, "bubble-ark: --input: %s\n", error.c_str());
            return false;
        }
    }
    if (!canWrite("--screenshot", cl.screenshot) || !canWrite("--dump", cl.dump)) return false;
    // Looks in the scene registry, so registerScenes() must have run before. An empty name passes
    // and leaves the choice of the first scene to the launch.
    if (!cl.launch.scene.empty() && !hasSceneFactory(cl.launch.scene)) {
        std::string names;
        for (const auto& n : registeredSceneNames()) names += " " + n;
        std::fprintf(stderr, "bubble-ark: --scene: no scene \"%s\" (known:%s)\n", cl.launch.scene.c_str(),
                     names.c_str());
        return false;
    }
    return true;
}

int runHeadless(const CommandLine& cl, const InputScript& script) {
    HeadlessOptions options;
    options.assetsDir = cl.assets;
    options.dataDir = cl.dataDir;
    // Pictures are drawn only when a screenshot is wanted; otherwise the host runs on its
    // NullRenderer and needs no GL at all.
    options.withGL = !cl.screenshot.empty();
    options.frameInterval = cl.frameInterval;
    // Headless pictures come from the offscreen GL driver unless the CPU is asked for
    // (BA_RENDERER was read into cl.renderer already).
    options.renderer = cl.renderer == RendererChoice::Software ? RendererChoice::Software : RendererChoice::GL;
    if (options.withGL)
        engine::log("headless: drawing with %s (%s)", rendererChoiceName(options.renderer),
                    cl.renderer == RendererChoice::Auto ? "the default for headless runs" : "asked for");
    HeadlessHost host(options);
    // Exit code 1 marks a run that failed, as opposed to 2 for a bad command line.
    if (options.withGL && !host.hasGL()) {
        std::fprintf(stderr, "bubble-ark: --screenshot needs a GLES2 context and none could be made\n");
        return 1;
    }
    host.setInputScript(script);
    // Installed before launch() so that the application already starts on this clock. With a start
    // of 1000 and 1/60 s per frame, the game reads 1001 after 90 frames: 1.5 virtual seconds, cut
    // to whole ones.
    if (cl.clock >= 0) {
        // The game seeds its random draws from the clock; a clock that follows the
        // virtual frames makes the same input give the same game on every run.
        const long long start = cl.clock;
        engine::setTimeOverride([start, &host] { return static_cast<time_t>(start + static_cast<long long>(host.virtualSeconds())); });
    }
    host.launch(cl.launch);
    // 600 frames are 10 virtual seconds at 1/60 s each. step() returns sooner if the director
    // ends.
    host.step(cl.frames > 0 ? cl.frames : 600);
    int code = 0;
    // A failed screenshot does not stop the dump from being written; either failure gives exit
    // code 1.
    if (!cl.screenshot.empty() && !host.screenshot(cl.screenshot)) code = 1;
    if (!cl.dump.empty() && !writeStateDump(cl.dump)) code = 1;
    // Comes after the dump, which therefore shows the state the last frame left, and before the
    // host's destructor, where anything not flushed is lost.
    host.enterBackground();
    return code;
}

int runWindow(const CommandLine& cl, const InputScript& script) {
    DesktopOptions options;
    options.assetsDir = cl.assets;
    options.dataDir = cl.dataDir;
    // The -1 of an option not given is handed on as 0.
    options.frames = cl.frames > 0 ? cl.frames : 0;
    options.screenshot = cl.screenshot;
    options.script = script;
    options.audio = cl.audio;
    options.renderer = cl.renderer;
    // Names where a forced choice came from; with Auto nothing was forced and the field keeps its
    // default.
    if (cl.renderer != RendererChoice::Auto) options.rendererSource = cl.rendererGiven ? "--renderer" : "BA_RENDERER";
    DesktopHost host(options);
    std::string error;
    if (!host.open(error)) {
        std::fprintf(stderr, "bubble-ark: %s\n", error.c_str());
        return 1;
    }
    int code = host.run(cl.launch);
    // A failed dump turns a successful run into 1 but does not replace an error code from the run
    // itself.
    if (!cl.dump.empty() && !writeStateDump(cl.dump)) code = code ? code : 1;
    return code;
}

// The game's scenes, and the busy scene of engine parts alone for trying a host.
void registerScenes() {
    registerAppScenes();
    registerSceneFactory("showcase", [](const LaunchOptions&) { return ShowcaseScene::scene(); });
}

}  // namespace

int main(int argc, char** argv) {
    // The renderer probe's child: one question to the GL driver, then gone.
    if (argc == 2 && std::strcmp(argv[1], "--probe-gl") == 0) return runGLProbe();
    applyAppIdentity();
    // Must precede validate(), which checks --scene against the registered names.
    registerScenes();
    CommandLine cl;
    int parsed = parse(argc, argv, cl);
    if (parsed == 1) return 0;
    if (parsed == 2) return 2;
    // The command line wins over the environment: BA_RENDERER is consulted only when --renderer
    // was absent.
    if (!cl.rendererGiven) cl.renderer = rendererChoiceFromEnvironment(RendererChoice::Auto);
    InputScript script;
    if (!validate(cl, script)) return 2;
    // Only the first character of BA_LOG_TOUCHES counts, and the pointer is tested before it is
    // read because getenv gives null for an unset variable.
    if (cl.logTouches || (std::getenv("BA_LOG_TOUCHES") && *std::getenv("BA_LOG_TOUCHES") == '1'))
        ShowcaseScene::setLogTouches(true);
    return cl.headless ? runHeadless(cl, script) : runWindow(cl, script);
}
