// When the victory dialog offers Next: only towards a level the progress file
// lists as open, never past the story's last level, never on a failed read.
#include <gtest/gtest.h>
#include "DialogRules.h"

TEST(DialogRules, NextOnlyTowardsAnOpenLevelOfTheStory) {
    struct Case { int level; bool read; std::size_t open; bool next; const char* why; };
    const Case cases[] = {
        {5, true, 6, true, "first win opened level 6"},
        {5, true, 5, false, "0-star win: level 6 still locked"},
        {5, true, 25, true, "later levels open already"},
        {24, true, 25, true, "level 25 is the last one that can be next"},
        {25, true, 25, false, "level 25 has no following level"},
        {25, true, 26, false, "a file with a 26th entry changes nothing"},
        {5, false, 6, false, "the progress file could not be read"},
        {1, true, 0, false, "story missing from the file"},
        {0, true, 25, false, "level out of range"},
        {-3, true, 25, false, "level out of range"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canOfferNextLevel(c.level, c.read, c.open), c.next) << c.why;
}
