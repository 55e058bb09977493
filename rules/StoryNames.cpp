// The story name table and its two lookups.
#include "StoryNames.h"

namespace {
const char* const kStoryNames[STORY_COUNT] = {"Forest", "Desert", "Icemount", "Swamp", "Ocean", "Volcano"};
}  // namespace

const char* storyName(int story) {
    return story >= 1 && story <= STORY_COUNT ? kStoryNames[story - 1] : "";
}

int storyNumber(const std::string& name) {
    for (int i = 0; i < STORY_COUNT; ++i)
        if (name == kStoryNames[i]) return i + 1;
    return 0;
}
