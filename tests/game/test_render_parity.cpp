// The software renderer against GL over the screens a player sees: the logo,
// the title with its reward board, story and level selection, a level in play
// and under the red-line warning, the three dialogs and the showcase, each
// drawn once by either renderer from the same pinned clock and random numbers.
// The pictures must agree to a shade on average and differ visibly nowhere but
// in a few edge pixels; both sit side by side in parity_screens/ for a look.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "FailureDialog.h"
#include "PauseDialog.h"
#include "VictoryDialog.h"
#include "game_harness.h"
#include "test_dialogs_stage.h"
#include "test_title_run.h"
#include "showcase/ShowcaseScene.h"

using namespace engine;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

Picture readBack(HeadlessHost& host) {
    Picture p;
    host.renderer()->readPixels(p.w, p.h, p.rgba);
    return p;
}

// A launched scene after `frames`, or once `until` holds and `after` frames more.
Picture launched(const LaunchOptions& launch, int frames, const std::function<bool(HeadlessHost&)>& until = nullptr,
                 int after = 0) {
    gametest::resetAll();
    engine::setRandOverride([] { return 1; });
    engine::setTimeOverride([] { return titletest::localNoon(2024, 3, 5); });
    HeadlessOptions options;
    options.assetsDir = BA_TEST_ASSETS;
    options.dataDir = gametest::makeTempDir();
    options.withGL = true;
    Picture p;
    {
        HeadlessHost host(options);
        if (host.hasGL()) {
            registerSceneFactory("showcase", [](const LaunchOptions&) { return ShowcaseScene::scene(); });
            host.launch(launch);
            host.step(frames);
            for (int i = 0; until && !until(host) && i < 4000; ++i) host.step(1);
            host.step(after);
            p = readBack(host);
        }
    }
    engine::clearRandOverride();
    engine::clearTimeOverride();
    gametest::resetAll();
    return p;
}

Picture dialog(const std::function<BaseDialog*()>& make, float restY, int frames) {
    dialogtest::DialogStage stage(3, true);
    if (!stage.host->hasGL()) return Picture();
    stage.host->step(200);  // past ready and go
    stage.show(make(), restY);
    stage.host->step(frames);
    return readBack(*stage.host);
}

struct Screen {
    const char* name;
    std::function<Picture()> draw;
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> s_screens = {
        {"logo", [] { return launched({"logo", 1, 1}, 40); }},
        {"title", [] { return launched({"title", 1, 1}, 150); }},
        {"story", [] { return launched({"story", 1, 1}, 90); }},
        {"level", [] { return launched({"level", 1, 1}, 90); }},
        {"game", [] { return launched({"game", 1, 1}, 420); }},
        {"red_line",
         [] {
             // The warning's two half-screen flashes fill the window twice over.
             return launched({"game", 1, 1}, 60,
                             [](HeadlessHost& host) { return host.renderer()->getFilledPixels() > 2 * 540 * 960; },
                             24);
         }},
        {"victory", [] { return dialog([] { return VictoryDialog::create(5, 3, e_GamePattern_Story); }, 480, 130); }},
        {"failure", [] { return dialog([] { return FailureDialog::create(3, e_GamePattern_Story); }, 480, 170); }},
        {"pause", [] { return dialog([] { return PauseDialog::create(3, e_GamePattern_Story); }, 530, 50); }},
        {"showcase", [] { return launched({"showcase", 1, 1}, 120); }},
    };
    return s_screens;
}

Picture drawnBy(const char* renderer, const Screen& screen) {
    setenv("BA_RENDERER", renderer, 1);
    Picture p = screen.draw();
    unsetenv("BA_RENDERER");
    return p;
}

// Half size, three across a row per screen: GL, software, and their difference
// eight times brighter.
void addToSheet(std::vector<uint8_t>& sheet, int sheetW, int row, const Picture& a, const Picture& b) {
    const int cw = a.w / 2, ch = a.h / 2;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const size_t s = ((size_t)(y * 2) * a.w + x * 2) * 4;
            for (int col = 0; col < 3; ++col) {
                const size_t d = ((size_t)(row * ch + y) * sheetW + col * cw + x) * 4;
                for (int c = 0; c < 3; ++c) {
                    const int va = a.rgba[s + c], vb = b.rgba[s + c];
                    sheet[d + c] = (uint8_t)(col == 0 ? va : col == 1 ? vb : std::min(255, std::abs(va - vb) * 8));
                }
                sheet[d + 3] = 255;
            }
        }
}

}  // namespace

TEST(RenderParity, EveryScreenDrawnByTheSoftwareRendererMatchesGL) {
    mkdir("parity_screens", 0755);
    const auto& list = screens();
    const int cw = 270, ch = 480, sheetW = cw * 3;
    std::vector<uint8_t> sheet((size_t)sheetW * ch * list.size() * 4, 0);
    int row = 0;
    for (const Screen& screen : list) {
        const Picture gl = drawnBy("gl", screen);
        if (gl.rgba.empty()) GTEST_SKIP() << "no offscreen GL context to compare with";
        const Picture soft = drawnBy("software", screen);
        ASSERT_EQ(soft.w, gl.w) << screen.name;
        ASSERT_EQ(soft.h, gl.h) << screen.name;
        ASSERT_EQ(soft.rgba.size(), gl.rgba.size()) << screen.name;
        double sum = 0;
        size_t visible = 0;
        for (size_t i = 0; i < gl.rgba.size(); i += 4) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs((int)gl.rgba[i + c] - (int)soft.rgba[i + c]);
                sum += d;
                worst = std::max(worst, d);
            }
            visible += worst > 24;
        }
        const double pixels = (double)gl.w * gl.h;
        const double meanShades = sum / (pixels * 3);
        const double visibleShare = visible / pixels;
        std::printf("parity %-9s mean %.3f shades, %.3f %% of pixels over 24\n", screen.name, meanShades,
                    visibleShare * 100);
        EXPECT_LE(meanShades, 1.0) << screen.name;
        EXPECT_LE(visibleShare, 0.005) << screen.name;
        writePng(std::string("parity_screens/") + screen.name + "_gl.png", gl.w, gl.h, gl.rgba);
        writePng(std::string("parity_screens/") + screen.name + "_software.png", soft.w, soft.h, soft.rgba);
        if (gl.w == cw * 2 && gl.h == ch * 2) addToSheet(sheet, sheetW, row, gl, soft);
        ++row;
    }
    writePng("parity_screens/contact_sheet.png", sheetW, ch * (int)list.size(), sheet);
}
