// Benchmark of the gameplay scene's drawing. For the full 60 x 9 board, a
// typical level with shots, a level mid-burst and the idle level 1 it times the
// frame cycle (actions, the scene's update, the physics step) and the drawing of
// each frame (CPU of the whole process, so the software GL driver's threads
// count), and reports the frames drawn and skipped, the pixels filled against
// the window's (overdraw), texture memory and peak memory. Each scene runs in
// a process of its own so that its peak memory is its own; one more process
// loads every sheet of the assets. Run:
// bubble-ark-bench [--frames N] [--no-gl] [--renderer gl|software|both] [--full-redraw]
//                  [--offscreen-copy] [--only SCENE]
//   --renderer        which renderer draws (default both: every scene with each, side by side)
//   --full-redraw     every frame cleared and drawn whole (the drawing before
//                     frames were compared), to measure what drawing only changes saves
//   --offscreen-copy  changes drawn into an offscreen picture copied whole to the
//                     window, as for a window whose buffer is swapped (drawn frames only)
#include <GLES2/gl2.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "LevelCopy.h"
#include "LevelCopyRecord.h"
#include "XmlManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "headless/HeadlessHost.h"

namespace {

struct Options {
    int frames = 600;
    bool withGL = true;
    bool fullRedraw = false;
    std::string only;  // run only the scenes whose name contains this
    bool offscreenCopy = false;
    RendererChoice renderer = RendererChoice::GL;  // of the run in progress
};

double clockMs(clockid_t id) {
    timespec ts;
    clock_gettime(id, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}
// The game's own work runs on this one thread.
double threadMs() { return clockMs(CLOCK_THREAD_CPUTIME_ID); }
// The software GL driver rasterises on threads of its own.
double processMs() { return clockMs(CLOCK_PROCESS_CPUTIME_ID); }

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / (double)v.size();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Figures of one scene, passed from its process to the parent as plain bytes.
struct Result {
    double cycleMs = 0;        // median CPU of the frame cycle
    double drawnCpuMs = 0;     // median CPU (all threads) of a frame that was drawn
    double cpuPerFrameMs = 0;  // mean CPU of drawing over every frame, drawn or not
    double overdraw = 0;       // mean pixels filled per drawn frame / window pixels
    int frames = 0, drawn = 0, skipped = 0;
    int bubbles = 0;
    unsigned int drawCalls = 0, quads = 0;  // most in one frame
    double textureMiB = 0;
};

// A level file of the fixtures in place of story 1's level 1, with the record
// that tells the game its decoded copy is current (else it decodes the shipped one).
void placeFixture(const std::string& dir, const std::string& fixture) {
    std::ofstream(dir + "Forest_1.xml") << readFile(std::string(BA_BENCH_FIXTURES) + "/" + fixture);
    std::string shipped = readFile(std::string(BA_BENCH_ASSETS) + "/LevelData/Forest/Forest_1.xml");
    std::ofstream(dir + "Forest_1.xml" + kLevelCopyRecordSuffix) << formatLevelCopyRecord(shipped);
}

struct Scenario {
    const char* name;
    const char* fixture;  // empty: the shipped level 1
    bool shoot;
    bool pinRand;  // the launcher always offers the same colour, so shots burst
    bool burstOnly;  // count only the frames soon after the score rose
    bool redLine = false;  // idle until the red-line warning flashes, then measured
};

int g_iPinnedRand = 1;

// One scene on one level: wait for play, then run `frames` frames, firing a
// shot now and then so that flights, landings and removals are part of it.
Result runScenario(const Scenario& sc, const Options& opt) {
    char tmpl[] = "/tmp/bubble-ark-bench-XXXXXX";
    std::string dir = std::string(mkdtemp(tmpl)) + "/";
    if (sc.fixture[0]) placeFixture(dir, sc.fixture);
    engine::setTimeOverride([] { return static_cast<time_t>(1700000000); });
    if (sc.pinRand) engine::setRandOverride([] { return g_iPinnedRand; });

    HeadlessOptions options;
    options.assetsDir = BA_BENCH_ASSETS;
    options.dataDir = dir;
    options.withGL = opt.withGL;
    options.renderer = opt.renderer;
    HeadlessHost host(options);
    if (auto* soft = dynamic_cast<engine::SoftwareRenderer*>(host.renderer()))
        soft->setIncrementalEnabled(!opt.fullRedraw);
    if (auto* gl = dynamic_cast<engine::GLES2Renderer*>(host.renderer())) {
        gl->setIncrementalEnabled(!opt.fullRedraw);
        gl->setPixelSnapEnabled(!opt.fullRedraw);
        if (opt.offscreenCopy) {
            gl->setWindowKeepsPicture(false);
            gl->setShowsOnlyDrawnFrames(true);  // as the desktop host that swaps only drawn frames
        }
    }
    XmlManager::shareXmlManager()->m_iCurStory = 1;
    XmlManager::shareXmlManager()->m_iCurLevel = 1;
    loadGameSheets();
    engine::Scene* scene = GameLayer::scene(e_GamePattern_Story);
    GameLayer* layer = GameLayer::findIn(scene);
    host.runScene(scene);
    for (int i = 0; i < 400 && !layer->isGameRunning(); ++i) host.step(1);
    // The costliest state in play: the board low enough for the warning's two
    // half-screen flashes, seen as frames that fill the window twice over.
    for (int i = 0; sc.redLine && i < 6000 && host.renderer()->getFilledPixels() < 2 * 540 * 960; ++i) host.step(1);

    Result r;
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col) r.bubbles += !layer->bubbleAt(row, col).vecFlag.empty();

    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = host.renderer();
    const float dt = 1.f / 60.f;
    const double windowPixels = 540.0 * 960.0;
    std::vector<double> cycle, drawnCpu, everyCpu, fill;
    const float aims[][2] = {{270, 700}, {150, 600}, {420, 650}, {60, 450}, {480, 420}};
    int score = layer->getScoreNum(), sinceBurst = 1000;
    for (int i = 0; i < opt.frames; ++i) {
        if (sc.shoot && i % 45 == 0) host.touchDown(aims[(i / 45) % 5][0], aims[(i / 45) % 5][1]);
        if (sc.shoot && i % 45 == 1) host.touchUp(aims[(i / 45) % 5][0], aims[(i / 45) % 5][1]);
        double t0 = threadMs();
        director->getScheduler()->update(dt);
        double t1 = threadMs();
        double p1 = processMs();
        director->drawScene();
        // Wait for the rasteriser, so the time is the frame's and not just its queueing.
        if (opt.withGL && opt.renderer == RendererChoice::GL) glFinish();
        double p2 = processMs();
        engine::AutoreleasePool::getInstance()->clear();
        if (layer->getScoreNum() != score) sinceBurst = 0;
        score = layer->getScoreNum();
        const bool counted = !sc.burstOnly || sinceBurst++ < 50;
        if (!counted) continue;
        ++r.frames;
        cycle.push_back(t1 - t0);
        everyCpu.push_back(p2 - p1);
        if (renderer->wasFrameDrawn()) {
            ++r.drawn;
            drawnCpu.push_back(p2 - p1);
            fill.push_back((double)renderer->getFilledPixels() / windowPixels);
        } else {
            ++r.skipped;
        }
        r.drawCalls = std::max(r.drawCalls, renderer->getDrawCalls());
        r.quads = std::max(r.quads, renderer->getQuadCount());
    }
    r.cycleMs = median(cycle);
    r.drawnCpuMs = median(drawnCpu);
    r.cpuPerFrameMs = mean(everyCpu);
    r.overdraw = mean(fill);
    r.textureMiB = renderer->getTextureBytes() / 1048576.0;
    engine::clearTimeOverride();
    engine::clearRandOverride();
    return r;
}

// Every picture of the assets in the texture cache and uploaded: the most
// texture memory the game could ever hold.
Result loadEverySheet(const Options& opt) {
    HeadlessOptions options;
    options.assetsDir = BA_BENCH_ASSETS;
    options.withGL = opt.withGL;
    options.renderer = opt.renderer;
    HeadlessHost host(options);
    std::vector<std::string> dirs = {""};
    for (size_t d = 0; d < dirs.size(); ++d) {
        DIR* dp = opendir((std::string(BA_BENCH_ASSETS) + "/" + dirs[d]).c_str());
        if (!dp) continue;
        while (dirent* e = readdir(dp)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string rel = dirs[d].empty() ? name : dirs[d] + "/" + name;
            if (e->d_type == DT_DIR) dirs.push_back(rel);
            else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
                if (engine::Texture2D* t = engine::TextureCache::getInstance()->addImage(rel)) t->getName();
            }
        }
        closedir(dp);
    }
    Result r;
    r.textureMiB = host.renderer()->getTextureBytes() / 1048576.0;
    return r;
}

// Runs fn in a child process; its result and its own peak memory come back.
bool inChild(const std::function<Result()>& fn, Result& out, double& peakMiB) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        Result r = fn();
        ssize_t n = write(fds[1], &r, sizeof r);
        _exit(n == (ssize_t)sizeof r ? 0 : 1);
    }
    close(fds[1]);
    ssize_t n = read(fds[0], &out, sizeof out);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peakMiB = usage.ru_maxrss / 1024.0;
    return n == (ssize_t)sizeof out && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::vector<RendererChoice> renderers = {RendererChoice::GL, RendererChoice::Software};
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) opt.frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--no-gl")) opt.withGL = false;
        else if (!std::strcmp(argv[i], "--full-redraw")) opt.fullRedraw = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) opt.only = argv[++i];
        else if (!std::strcmp(argv[i], "--offscreen-copy")) opt.offscreenCopy = true;
        else if (!std::strcmp(argv[i], "--renderer") && i + 1 < argc) {
            RendererChoice one;
            const std::string name = argv[++i];
            if (name == "both") continue;
            if (!parseRendererChoice(name, one) || one == RendererChoice::Auto) {
                std::fprintf(stderr, "bubble-ark-bench: --renderer wants gl, software or both\n");
                return 2;
            }
            renderers = {one};
        }
    }
    if (!opt.withGL) renderers = {RendererChoice::GL};  // the null renderer: one pass
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::setLogSink([](const std::string&) {});  // the scene's log lines would be timed too
    g_bAllowedVoice = false;
    g_bAllowedMusic = false;

    const Scenario scenarios[] = {{"full 60x9 board", "game_full.xml", false, false, false},
                                  {"typical level", "game_typical.xml", true, false, false},
                                  {"mid-burst", "game_match.xml", true, true, true},
                                  {"idle level 1", "", false, false, false},
                                  {"red-line warning", "", false, false, false, true}};
    auto rendererName = [&](RendererChoice r) {
        return !opt.withGL ? "null" : r == RendererChoice::Software ? "software" : "gl";
    };
    std::printf("bubble-ark-bench: %d frames per scene, drawing with %s%s\n", opt.frames,
                !opt.withGL ? "the null renderer"
                : renderers.size() > 1 ? "GLES2 (offscreen) and the software renderer, side by side"
                                       : rendererName(renderers[0]),
                opt.fullRedraw ? ", every frame drawn whole" : ", only what changed");
    std::printf("%-16s %-8s %5s %8s %9s %9s %6s %6s %8s %6s %9s %9s\n", "scene", "renderer", "cells", "cycle",
                "cpu/drawn", "cpu/frame", "drawn", "skip", "overdraw", "quads", "textures", "peak RSS");
    for (const Scenario& sc : scenarios) {
        if (!opt.only.empty() && std::string(sc.name).find(opt.only) == std::string::npos) continue;
        for (RendererChoice which : renderers) {
            opt.renderer = which;
            Result r;
            double peak = 0;
            if (!inChild([&] { return runScenario(sc, opt); }, r, peak)) {
                std::printf("%-16s %-8s failed\n", sc.name, rendererName(which));
                continue;
            }
            std::printf("%-16s %-8s %5d %6.3fms %7.3fms %7.3fms %6d %6d %7.2fx %6u %6.1fMiB %6.1fMiB\n", sc.name,
                        rendererName(which), r.bubbles, r.cycleMs, r.drawnCpuMs, r.cpuPerFrameMs, r.drawn, r.skipped,
                        r.overdraw, r.quads, r.textureMiB, peak);
        }
    }
    for (RendererChoice which : renderers) {
        opt.renderer = which;
        Result all;
        double peak = 0;
        if (inChild([&] { return loadEverySheet(opt); }, all, peak))
            std::printf("every sheet loaded (%s): textures %.1f MiB, peak RSS %.1f MiB\n", rendererName(which),
                        all.textureMiB, peak);
    }
    return 0;
}
