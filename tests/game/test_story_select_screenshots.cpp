// Pictures of the two selection screens drawn through offscreen GL, kept in
// selection_screens/ of the test's working directory for a look by eye: a story
// page with its star badge, the level grid with digits, stars and locks.
#include <sys/stat.h>
#include <cstdio>
#include "LevelLayer.h"
#include "RoomLayer.h"
#include "test_story_select_stage.h"
#include "engine/Image.h"

using namespace engine;
using seltest::SelectStage;

namespace {

// Share of pixels of the rectangle (y up) that are not the backdrop's plain sky:
// something was drawn there.
bool differs(const ImageData& a, const ImageData& b, int x0, int y0, int w, int h) {
    int changed = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            size_t i = ((size_t)(a.height - 1 - y) * a.width + x) * 4;
            changed += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) > 40;
        }
    return changed > w * h / 10;
}

}  // namespace

TEST(SelectionScreenshots, StoryPageWithBadgesAndLevelGridWithStarsAndLocks) {
    mkdir("selection_screens", 0755);
    ImageData grey, ready;
    // Story 2 locked: grey badge with 29 in story 1, the ready badge with 30.
    for (int stars : {29, 30}) {
        SelectStage stage(seltest::sixStories(1, {stars}), seltest::levelConfig({"0"}), true);
        if (!stage.host->hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
        XmlManager::shareXmlManager()->m_iCurStory = 2;
        stage.open<RoomLayer>(RoomLayer::scene());
        stage.host->step(60);
        std::string path = "selection_screens/story_locked_" + std::to_string(stars) + ".png";
        ASSERT_TRUE(stage.host->screenshot(path));
        ASSERT_TRUE(decodeImageFile(path, stars == 29 ? grey : ready));
        std::printf("selection picture: %s\n", path.c_str());
    }
    EXPECT_TRUE(differs(grey, ready, 230, 470, 80, 80)) << "the two badges look alike";

    {
        // Half a second into the open picture's fade, the badge shrinking behind it.
        SelectStage stage(seltest::sixStories(1, {30}), seltest::levelConfig({"0"}), true);
        XmlManager::shareXmlManager()->m_iCurStory = 2;
        stage.open<RoomLayer>(RoomLayer::scene());
        stage.host->step(60);
        stage.tap(270, 507);
        stage.host->step(90);
        ASSERT_TRUE(stage.host->screenshot("selection_screens/story_unlocking.png"));
        std::printf("selection picture: selection_screens/story_unlocking.png\n");
    }

    SelectStage stage(seltest::sixStories(6, {}),
                      seltest::levelConfig({"3", "2", "1", "0", "3", "3", "2", "1", "3", "3", "2", "3"}), true);
    ASSERT_TRUE(stage.host->hasGL());
    stage.open<LevelLayer>(LevelLayer::scene());
    stage.host->step(200);  // a meteor in flight
    ASSERT_TRUE(stage.host->screenshot("selection_screens/level_grid.png"));
    std::printf("selection picture: selection_screens/level_grid.png\n");
}
