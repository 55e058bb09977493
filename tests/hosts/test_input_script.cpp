// Input script parsing: accepted forms, ordering, and a clear message with the
// line number for every kind of mistake.
#include <gtest/gtest.h>
#include "common/InputScript.h"

namespace {

// Script text goes through the parser, and the tests check the stored events, the order in which
// they are handed out and the message for bad input. Parsing yields a list sorted by frame; taking
// events for a frame then uses up whatever is due by that frame, so the tests ask for frames in
// rising order. A rejected script leaves the list empty and its reason in the error string.
TEST(InputScript, ParsesEventsCommentsAndBlankLines) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# aim and fire\n"
                             "10 down 270 300\n"
                             "\n"
                             "  12 move 280.5 310   # drag\n"
                             "14 up 280.5 310\r\n"
                             "3 key back\n"
                             "14 key menu\n",
                             error))
        << error;
    const auto& ev = script.events();
    ASSERT_EQ(ev.size(), 5u);
    // Sorted by frame; events of one frame keep their file order.
    EXPECT_EQ(ev[0].type, InputEvent::KEY_BACK);
    // This event stands on the sixth line of the text but has the lowest frame, so it moves to the
    // front.
    EXPECT_EQ(ev[0].frame, 3);
    EXPECT_EQ(ev[1].type, InputEvent::TOUCH_DOWN);
    EXPECT_FLOAT_EQ(ev[1].x, 270.f);
    EXPECT_FLOAT_EQ(ev[1].y, 300.f);
    EXPECT_EQ(ev[2].type, InputEvent::TOUCH_MOVE);
    EXPECT_FLOAT_EQ(ev[2].x, 280.5f);
    EXPECT_EQ(ev[3].type, InputEvent::TOUCH_UP);
    EXPECT_EQ(ev[4].type, InputEvent::KEY_MENU);
    EXPECT_EQ(ev[4].line, 7);

    EXPECT_TRUE(script.takeEventsForFrame(2).empty());
    // Frame 3 was never asked for by itself, and its event is delivered late instead of being
    // lost.
    EXPECT_EQ(script.takeEventsForFrame(10).size(), 2u);  // frame 3 and frame 10
    // The three are the move of frame 12 and both events of frame 14; those already taken do not
    // come back.
    EXPECT_EQ(script.takeEventsForFrame(14).size(), 3u);
    EXPECT_EQ(script.lastFrame(), 14);
}

TEST(InputScript, RejectsMalformedLinesWithLineNumber) {
    // The name "test" passed to parse becomes the prefix of the message, as in "test:2:". The nan
    // row matters because common float parsers accept that word as a number.
    struct Case {
        const char* text;
        const char* expect;  // part of the message
    } cases[] = {
        {"1 down 10 20\nx down 1 2\n", "test:2:"},
        {"-1 down 1 2\n", "frame"},
        {"5 tap 1 2\n", "unknown event \"tap\""},
        {"5 down 1\n", "expected FRAME down X Y"},
        {"5 down 1 2 3\n", "expected FRAME down X Y"},
        {"5 move a b\n", "numbers"},
        {"5 up 1 nan\n", "numbers"},
        {"5 key home\n", "unknown key \"home\""},
        {"5 key\n", "expected FRAME key back|menu"},
        {"5\n", "missing event"},
        {"# ok\n\n7 down 1 2 # fine\n8 down 1e2 2x\n", "test:4:"},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error, "test")) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << "message \"" << error << "\" for " << c.text;
        EXPECT_TRUE(script.events().empty());
    }
}

TEST(InputScript, UnreadableFileIsAnError) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.loadFile("/nonexistent/input.txt", error));
    EXPECT_NE(error.find("/nonexistent/input.txt"), std::string::npos);
}

}  // namespace
