// Every image-font number at its longest value, drawn through offscreen GL: its ink (what
// hiding the number takes off the screen) must lie on its plate or bubble (what hiding the
// plate takes off), so no digit spills past a rim or runs into a neighbour.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "LevelLayer.h"
#include "Number.h"
#include "VictoryDialog.h"
#include "test_dialogs_stage.h"
#include "test_story_select_stage.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/LabelAtlas.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

// Pixels (y down, as read back) where two screenshots differ by more than `threshold`.
struct Mask {
    int w = 0, h = 0;
    std::vector<bool> on;
    int count() const {
        int n = 0;
        for (bool b : on) n += b;
        return n;
    }
};

Mask differs(const ImageData& a, const ImageData& b, int threshold) {
    Mask m;
    m.w = a.width;
    m.h = a.height;
    m.on.assign((size_t)m.w * m.h, false);
    for (size_t i = 0; i < m.on.size(); ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
        m.on[i] = d > threshold;
    }
    return m;
}

ImageData shot(HeadlessHost& host, const std::string& name) {
    host.step(1);
    ImageData img;
    std::string path = "number_fit_" + name + ".png";
    EXPECT_TRUE(host.screenshot(path));
    EXPECT_TRUE(decodeImageFile(path, img));
    return img;
}

void show(const std::vector<Node*>& nodes, bool visible) {
    for (Node* n : nodes) n->setVisible(visible);
}

// The ink of `numbers` and the pixels of `plates`, each found by hiding them in turn.
struct InkAndPlate {
    Mask ink, plate;
};

InkAndPlate measure(HeadlessHost& host, const std::vector<Node*>& numbers, const std::vector<Node*>& plates,
                    const std::string& name) {
    // Nothing else may move between the three pictures (the sky, the board, meteors).
    Director::getInstance()->pause();
    ImageData all = shot(host, name);
    show(numbers, false);
    ImageData noNumbers = shot(host, name + "_plates");
    show(plates, false);
    ImageData bare = shot(host, name + "_bare");
    show(plates, true);
    show(numbers, true);
    Director::getInstance()->resume();
    // Faint anti-aliased fringes are not ink; any change at all is plate.
    return {differs(all, noNumbers, 96), differs(noNumbers, bare, 0)};
}

// Ink pixels that do not lie on a plate pixel.
int spilled(const InkAndPlate& m) {
    int n = 0;
    for (size_t i = 0; i < m.ink.on.size(); ++i) n += m.ink.on[i] && !m.plate.on[i];
    return n;
}

// Ink pixels that lie on the other mask.
int overlap(const Mask& ink, const Mask& other) {
    int n = 0;
    for (size_t i = 0; i < ink.on.size(); ++i) n += ink.on[i] && other.on[i];
    return n;
}

}  // namespace

TEST(NumberFit, FloatingPointsStayInsideTheBubbleTheyRiseFrom) {
    // The three-digit values a bubble scores, up to a prop shot's 600 (centre alignment sets
    // the text half a glyph left of the bubble's centre, so the left rim is the tight one).
    for (int value : {100, 600}) {
        dialogtest::DialogStage stage(3, true);
        if (!stage.host->hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(255, 0, 255, 255)));
        Sprite* bubble = Sprite::createWithSpriteFrameName("bubble.png");
        bubble->setPosition(270, 480);
        scene->addChild(bubble);
        Number* number = Number::create();
        number->setKeyName("source/g");
        number->setOffsetX(0.1f);
        number->setAlignment(NUMBER_ALIGN_CENTER);
        number->setNumber(value);
        // As the score action places it: scale 0.7, centred on the bubble.
        number->setScale(0.7f);
        number->setPosition(270, 480);
        scene->addChild(number, 2);
        stage.host->runScene(scene);
        InkAndPlate m = measure(*stage.host, {number}, {bubble}, "points_" + std::to_string(value));
        EXPECT_GT(m.ink.count(), 100) << value;
        EXPECT_EQ(spilled(m), 0) << value << " runs past its bubble";
    }
}

TEST(NumberFit, LevelButtonsHoldTwoDigitsOnTheBallAndThreeStarsOnTheTray) {
    std::vector<std::string> texts(25, "3");
    seltest::SelectStage stage(seltest::sixStories(6, {}), seltest::levelConfig(texts), true);
    if (!stage.host->hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
    LevelLayer* layer = stage.open<LevelLayer>(LevelLayer::scene());
    ASSERT_NE(layer, nullptr);
    stage.host->step(90);  // past the entering fade
    std::vector<Node*> digits, stars, plates;
    for (MenuItem* item : layer->getLevelItems()) {
        for (Node* c : item->getChildren()) {
            if (c->getTag() >= LevelLayer::kDigitTagBase && c->getTag() <= LevelLayer::kDigitTagBase + 9)
                digits.push_back(c);
            if (c->getTag() >= LevelLayer::kStarTagBase && c->getTag() <= LevelLayer::kStarTagBase + 9)
                stars.push_back(c);
        }
        plates.push_back(static_cast<MenuItemSprite*>(item)->getNormalImage());
    }
    ASSERT_EQ(stars.size(), 75u);
    InkAndPlate numbers = measure(*stage.host, digits, plates, "level_digits");
    EXPECT_GT(numbers.ink.count(), 2000);
    EXPECT_EQ(spilled(numbers), 0) << "level digits run past their buttons";
    InkAndPlate starInk = measure(*stage.host, stars, plates, "level_stars");
    EXPECT_GT(starInk.ink.count(), 1000);
    EXPECT_EQ(spilled(starInk), 0) << "small stars run past their tray";
    // The three stars of a button centre on it: as much ink left of its middle as right.
    MenuItem* first = layer->getLevelItems()[0];
    const int mid = (int)first->getPositionX();
    int left = 0, right = 0;
    for (int y = 0; y < starInk.ink.h; ++y)
        for (int x = mid - 37; x < mid + 37; ++x) {
            if (!starInk.ink.on[(size_t)y * starInk.ink.w + x]) continue;
            (x < mid ? left : right)++;
        }
    EXPECT_NEAR(left, right, (left + right) / 10) << "stars crowd to one side";
    // The story's star total, 75 at most, on its badge.
    Node* total = layer->getStarTotal();
    Node* badge = nullptr;
    for (Node* c : layer->getChildren())
        if (dialogtest::showsFrame(c, "starcount_back.png")) badge = c;
    ASSERT_TRUE(total && badge);
    static_cast<LabelAtlas*>(total)->setString("75");
    InkAndPlate onBadge = measure(*stage.host, {total}, {badge}, "star_total");
    EXPECT_GT(onBadge.ink.count(), 100);
    EXPECT_EQ(spilled(onBadge), 0) << "the star total runs past its badge";
}

TEST(NumberFit, VictoryDialogKeepsStoryAndLevelApartFromTheDashAndItsNumbersOnThePanel) {
    dialogtest::DialogStage stage(3, true);
    if (!stage.host->hasGL()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
    stage.host->step(200);
    XmlManager::shareXmlManager()->m_iCurStory = 6;
    XmlManager::shareXmlManager()->m_iCurLevel = 25;
    VictoryDialog* dialog = stage.show(VictoryDialog::create(5, 0, e_GamePattern_Story), 480);
    dialog->setCurScore(999999);  // no level scores a million
    dialog->setHistoryScore(450);
    stage.host->step(90);  // the slide is over
    std::vector<Node*> labels = {dialog->getChildByTag(VictoryDialog::kTagStoryLabel),
                                 dialog->getChildByTag(VictoryDialog::kTagLevelLabel)};
    Node* dash = dialog->getChildByTag(VictoryDialog::kTagLevelDash);
    ASSERT_TRUE(labels[0] && labels[1] && dash);
    InkAndPlate onDash = measure(*stage.host, labels, {dash}, "victory_level");
    EXPECT_GT(onDash.ink.count(), 200);
    // The dash, grown by two pixels each way, must not meet a digit.
    Mask near = onDash.plate;
    for (int pass = 0; pass < 2; ++pass) {
        Mask grown = near;
        for (int y = 1; y < near.h - 1; ++y)
            for (int x = 1; x < near.w - 1; ++x)
                if (near.on[(size_t)y * near.w + x])
                    for (int d : {-1, 1}) {
                        grown.on[(size_t)y * near.w + x + d] = true;
                        grown.on[(size_t)(y + d) * near.w + x] = true;
                    }
        near = grown;
    }
    EXPECT_EQ(overlap(onDash.ink, near), 0) << "\"6-25\" runs the dash into the digits";
    // Every number of the dialog on its panel.
    Node* panel = nullptr;
    for (Node* c : dialog->getChildren())
        if (dialogtest::showsFrame(c, "victory_bg.png")) panel = c;
    ASSERT_NE(panel, nullptr);
    std::vector<Node*> numbers = labels;
    numbers.push_back(dialog->getChildByTag(VictoryDialog::kTagScoreNumber));
    numbers.push_back(dialog->getChildByTag(VictoryDialog::kTagCoinNumber));
    ASSERT_TRUE(numbers[2] && numbers[3]);
    InkAndPlate onPanel = measure(*stage.host, numbers, {panel}, "victory_numbers");
    EXPECT_EQ(spilled(onPanel), 0) << "a number of the victory dialog runs past its panel";
}
