// Pictures of the title screen for review: mid-intro, at rest, under the reward
// board and under the exit confirmation; each checked to show what it should.
#include <sys/stat.h>
#include "test_title_run.h"
#include "engine/Image.h"

using namespace titletest;

namespace {
// Mean brightness (0-255) of a design-space rectangle (origin bottom left).
double brightness(const engine::ImageData& image, int x, int y, int w, int h) {
    double sum = 0;
    int n = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(image.height - 1 - row) * image.width + col) * 4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

bool shoot(TitleRun& run, const std::string& name, engine::ImageData& image) {
    mkdir("title_screens", 0755);
    std::string path = "title_screens/" + name;
    if (!run.host->screenshot(path) || !engine::decodeImageFile(path, image)) return false;
    std::printf("title picture: %s\n", path.c_str());
    return image.width == 540 && image.height == 960;
}
}  // namespace

TEST(TitleScreenshots, IntroRestRewardBoardAndExitConfirmation) {
    engine::ImageData rest, intro, rewarded, exitShown;
    {
        TitleRun run(makeDataDir(), localNoon(2024, 3, 5), false, true);
        if (!run.hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
        run.seconds(0.3f);
        ASSERT_TRUE(shoot(run, "title_mid_intro.png", intro));
        run.seconds(3.5f);
        ASSERT_TRUE(shoot(run, "title_rest.png", rest));
        run.host->pressBack();
        run.host->step(2);
        ASSERT_TRUE(shoot(run, "title_exit_confirmation.png", exitShown));
    }
    {
        TitleRun run(makeDataDir(), localNoon(2024, 3, 5), true, true);
        run.seconds(1.2f);
        ASSERT_TRUE(shoot(run, "title_reward_board.png", rewarded));
    }
    // The dimmer darkens the corners; the board's cream panel lightens the middle.
    EXPECT_LT(brightness(exitShown, 0, 0, 40, 40), 0.5 * brightness(rest, 0, 0, 40, 40));
    EXPECT_LT(brightness(rewarded, 0, 900, 20, 40), 0.6 * brightness(rest, 0, 900, 20, 40));
    EXPECT_GT(brightness(rewarded, 200, 380, 140, 30), 180.0);
    // Mid-intro the mark is not there yet: the spot it takes differs from the rest picture.
    EXPECT_GT(std::abs(brightness(intro, 330, 790, 40, 30) - brightness(rest, 330, 790, 40, 30)), 3.0);
}
