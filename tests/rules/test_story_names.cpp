// The story table both ways, and what bad input gets.
#include <gtest/gtest.h>
#include "StoryNames.h"

TEST(StoryNames, NumbersAndNamesRoundTripAndBadInputIsSafe) {
    const char* names[] = {"Forest", "Desert", "Icemount", "Swamp", "Ocean", "Volcano"};
    // Story numbers start at 1, which leaves 0 free as the answer for an unknown name.
    for (int i = 0; i < STORY_COUNT; ++i) {
        EXPECT_STREQ(storyName(i + 1), names[i]);
        EXPECT_EQ(storyNumber(names[i]), i + 1);
    }
    for (int bad : {0, -1, 7, 1000}) EXPECT_STREQ(storyName(bad), "") << bad;
    // The match is exact: neither another case nor a trailing space is forgiven.
    for (const char* bad : {"", "forest", "Forest ", "Meadow"}) EXPECT_EQ(storyNumber(bad), 0) << bad;
}
