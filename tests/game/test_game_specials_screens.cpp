// Screenshots of the special bubbles in real play, drawn into an offscreen GL
// context and written to specials_screens/ (also for a look by eye): the time
// bomb's clock where it appears and where it counts down, and a frozen ball's
// cracked neighbours. Skipped on machines without an offscreen GLES2 context.
#include <cstdlib>
#include "game_harness.h"

using gametest::GameRun;

namespace {
const char* const kDir = "specials_screens";

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Mean colour of the 21 x 21 pixels around the centre of a board cell, as the
// screenshot shows it (design pixels, y up; the image's rows run down).
Rgb cellColour(const engine::ImageData& image, const GameLayer* layer, int row, int col) {
    BoardPoint centre = calcCellCenter(row, col, layer->getScrollOffset());
    long sum[3] = {0, 0, 0};
    int n = 0;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx) {
            int x = static_cast<int>(centre.x) + dx, y = image.height - 1 - static_cast<int>(centre.y) + dy;
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            const uint8_t* px = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            for (int c = 0; c < 3; ++c) sum[c] += px[c];
            ++n;
        }
    if (n == 0) return Rgb{};
    return Rgb{static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

int colourDistance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
}  // namespace

TEST(GameSpecialScreens, BombClockAtTheCentreAndCountingInItsCorner) {
    GameRun run("special_bomb.xml", 4, 1, nullptr, true);  // colour 2 lands beside the bomb
    if (!run.hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
    run.waitForCrawl();
    ASSERT_TRUE(run.fire(270, 600));
    ASSERT_TRUE(run.layer->isBombClockRunning());
    run.screenshot(kDir, "bomb_clock_armed.png");
    run.host->step(200);  // the clock has flown to its corner and counted three seconds
    EXPECT_LE(run.layer->getBombDelayTime(), 57);
    run.screenshot(kDir, "bomb_clock_counting.png");
}

TEST(GameSpecialScreens, FrozenBallsWithTheirCrackedNeighbours) {
    GameRun run("special_frozen.xml", 1, 1, nullptr, true);
    if (!run.hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
    run.waitForCrawl();
    run.screenshot(kDir, "frozen_cracked.png");
    engine::ImageData image;
    ASSERT_TRUE(engine::decodeImageFile(std::string(kDir) + "/frozen_cracked.png", image));
    // Row 2: crocodiles at 1, 2 (plain) and 5, 7 (beside the frozen balls at 4 and 6);
    // row 3: rabbits, cracked at 3 to 6 (below a frozen ball), plain at 0 and 7.
    const Rgb plainCroc = cellColour(image, run.layer, 2, 2);
    const Rgb plainRabbit = cellColour(image, run.layer, 3, 0);
    for (int c = 0; c < 6; ++c) {
        struct Cell {
            int row, col;
            const Rgb& plain;
            bool cracked;
        };
        const Cell cells[] = {{2, 1, plainCroc, false},  {2, 5, plainCroc, true},    {2, 7, plainCroc, true},
                              {3, 7, plainRabbit, false}, {3, 3, plainRabbit, true}, {3, 6, plainRabbit, true}};
        const Cell& cell = cells[c];
        int distance = colourDistance(cellColour(image, run.layer, cell.row, cell.col), cell.plain);
        if (cell.cracked) EXPECT_GT(distance, 30) << cell.row << "," << cell.col << " shows no crack";
        else EXPECT_LE(distance, 6) << cell.row << "," << cell.col << " is not drawn as its plain twin";
    }
    // The frozen balls themselves are ice: pale and blue.
    for (int col : {4, 6}) {
        Rgb ice = cellColour(image, run.layer, 2, col);
        EXPECT_GT(ice.b, ice.r + 20) << "frozen ball at 2," << col;
        EXPECT_GT(ice.b, 180) << "frozen ball at 2," << col;
    }
}
