// Pictures of the three dialogs over real play, drawn through offscreen GL and
// kept in dialog_screens/ of the test's working directory for a look by eye.
// Each must change most of the dialog's area against the next frame without it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <functional>
#include "FailureDialog.h"
#include "PauseDialog.h"
#include "VictoryDialog.h"
#include "test_dialogs_stage.h"
#include "engine/Image.h"

using namespace engine;
using dialogtest::DialogStage;

namespace {

// Share of pixels inside the rectangle (design units = pixels here, y up) that differ.
double changedShare(const ImageData& a, const ImageData& b, const Rect& r) {
    int changed = 0, total = 0;
    for (int y = (int)r.getMinY(); y < (int)r.getMaxY(); ++y) {
        for (int x = (int)r.getMinX(); x < (int)r.getMaxX(); ++x) {
            size_t i = ((size_t)(a.height - 1 - y) * a.width + x) * 4;
            int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                    std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
            changed += d > 30;
            ++total;
        }
    }
    return total ? (double)changed / total : 0.0;
}

}  // namespace

TEST(DialogScreenshots, VictoryWithThreeStarsAndItsBurstsFailureAndPause) {
    struct Case {
        const char* file;
        std::function<BaseDialog*()> make;
        float restY;
        int frames;  // until the slide and its show are over
        Rect area;   // the dialog's picture on screen
    };
    const Case cases[] = {
        {"victory_3_stars.png", [] { return VictoryDialog::create(5, 3, e_GamePattern_Story); }, 480, 130,
         Rect(50, 230, 440, 500)},
        // Just after the centre star's burst: the left burst fades, the right star is not in yet.
        {"victory_bursts.png", [] { return VictoryDialog::create(5, 3, e_GamePattern_Story); }, 480, 88,
         Rect(50, 230, 440, 500)},
        {"failure.png", [] { return FailureDialog::create(3, e_GamePattern_Story); }, 480, 170, Rect(50, 240, 440, 480)},
        {"pause.png", [] { return PauseDialog::create(3, e_GamePattern_Story); }, 530, 50, Rect(60, 400, 420, 260)},
    };
    mkdir("dialog_screens", 0755);
    for (const Case& c : cases) {
        DialogStage stage(3, true);
        if (!stage.host->hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
        stage.host->step(200);  // past ready and go
        BaseDialog* dialog = stage.show(c.make(), c.restY);
        if (auto* victory = dynamic_cast<VictoryDialog*>(dialog)) {
            victory->setCurScore(23450);
            victory->setHistoryScore(150);
        }
        stage.host->step(c.frames);
        std::string after = std::string("dialog_screens/") + c.file;
        ASSERT_TRUE(stage.host->screenshot(after));
        // The same moment without the dialog, one frame later.
        dialog->setVisible(false);
        stage.host->step(1);
        std::string before = std::string("dialog_screens/without_") + c.file;
        ASSERT_TRUE(stage.host->screenshot(before));
        ImageData a, b;
        ASSERT_TRUE(decodeImageFile(before, a));
        ASSERT_TRUE(decodeImageFile(after, b));
        ASSERT_EQ(a.width, 540);
        ASSERT_EQ(b.height, 960);
        EXPECT_GT(changedShare(a, b, c.area), 0.5) << c.file << ": the dialog does not show";
        std::printf("dialog picture: %s\n", after.c_str());
    }
}
