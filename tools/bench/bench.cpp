// Benchmark of the gameplay scene: for the full 60 x 9 board and a typical
// level it times the frame cycle (actions, the scene's update and the physics
// step) and the drawing of one frame separately (CPU time of the process,
// so the software GL driver's threads count), and reports the medians and the
// peak memory, with the quads and draw calls of a frame. Run:
// bubble-ark-bench [--frames N] [--no-gl]
#include <GLES2/gl2.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "XmlManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/render/Renderer.h"
#include "headless/HeadlessHost.h"

namespace {

double clockMs(clockid_t id) {
    timespec ts;
    clock_gettime(id, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}
// The game's own work runs on this one thread.
double threadMs() { return clockMs(CLOCK_THREAD_CPUTIME_ID); }
// The software GL driver rasterises on threads of its own.
double processMs() { return clockMs(CLOCK_PROCESS_CPUTIME_ID); }
double wallMs() { return clockMs(CLOCK_MONOTONIC); }

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Result {
    double cycleMs = 0, drawMs = 0, drawCpuMs = 0;
    int bubbles = 0;
    unsigned int drawCalls = 0, quads = 0;  // of the last frame, from the renderer
};

// One scene on one level: wait for play, then time `frames` frames, firing a
// shot now and then so that flights, landings and removals are part of it.
Result runLevel(const std::string& fixture, int frames, bool withGL, bool shoot) {
    char tmpl[] = "/tmp/bubble-ark-bench-XXXXXX";
    std::string dir = std::string(mkdtemp(tmpl)) + "/";
    std::ofstream(dir + "Forest_1.xml") << readFile(std::string(BA_BENCH_FIXTURES) + "/" + fixture);
    engine::setTimeOverride([] { return static_cast<time_t>(1700000000); });

    HeadlessOptions options;
    options.assetsDir = BA_BENCH_ASSETS;
    options.dataDir = dir;
    options.withGL = withGL;
    HeadlessHost host(options);
    XmlManager::shareXmlManager()->m_iCurStory = 1;
    XmlManager::shareXmlManager()->m_iCurLevel = 1;
    loadGameSheets();
    engine::Scene* scene = GameLayer::scene(e_GamePattern_Story);
    GameLayer* layer = GameLayer::findIn(scene);
    host.runScene(scene);
    for (int i = 0; i < 400 && !layer->isGameRunning(); ++i) host.step(1);

    Result r;
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col) r.bubbles += !layer->bubbleAt(row, col).vecFlag.empty();

    engine::Director* director = engine::Director::getInstance();
    const float dt = 1.f / 60.f;
    std::vector<double> cycle, draw, drawCpu;
    const float aims[][2] = {{270, 700}, {150, 600}, {420, 650}, {60, 450}, {480, 420}};
    for (int i = 0; i < frames; ++i) {
        if (shoot && i % 45 == 0) host.touchDown(aims[(i / 45) % 5][0], aims[(i / 45) % 5][1]);
        if (shoot && i % 45 == 1) host.touchUp(aims[(i / 45) % 5][0], aims[(i / 45) % 5][1]);
        double t0 = threadMs();
        director->getScheduler()->update(dt);
        double t1 = threadMs();
        double w1 = wallMs(), p1 = processMs();
        director->drawScene();
        // Wait for the rasteriser, so the time is the frame's and not just its queueing.
        if (withGL) glFinish();
        double w2 = wallMs(), p2 = processMs();
        engine::AutoreleasePool::getInstance()->clear();
        cycle.push_back(t1 - t0);
        draw.push_back(w2 - w1);
        drawCpu.push_back(p2 - p1);
    }
    r.drawCalls = host.renderer()->getDrawCalls();
    r.quads = host.renderer()->getQuadCount();
    r.cycleMs = median(cycle);
    r.drawMs = median(draw);
    r.drawCpuMs = median(drawCpu);
    engine::clearTimeOverride();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool withGL = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--no-gl")) withGL = false;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::setLogSink([](const std::string&) {});  // the scene's log lines would be timed too
    g_bAllowedVoice = false;
    g_bAllowedMusic = false;

    struct Level { const char* name; const char* fixture; bool shoot; };
    const Level levels[] = {{"full 60x9 board", "game_full.xml", false},
                            {"typical level", "game_typical.xml", true}};
    std::printf("bubble-ark-bench: %d frames per level, drawing with %s\n", frames,
                withGL ? "GLES2 (offscreen)" : "the null renderer");
    for (const Level& level : levels) {
        Result r = runLevel(level.fixture, frames, withGL, level.shoot);
        std::printf("%-16s %4d cells  frame cycle median %.3f ms (CPU)  draw median %.3f ms (wall), %.3f ms (CPU, all threads)"
                    "  %u quads in %u draw calls\n",
                    level.name, r.bubbles, r.cycleMs, r.drawMs, r.drawCpuMs, r.quads, r.drawCalls);
    }
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (max RSS) %.1f MiB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
