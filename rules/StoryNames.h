// The six stories by name, in play order: the one table the level loader, the
// level compiler and the scenery art look names up in.
#pragma once
#include <string>

enum { STORY_COUNT = 6 };

// "Forest" for 1 ... "Volcano" for 6; "" for any other number.
const char* storyName(int story);

// 1-based number of a story name (exact, case-sensitive), 0 for anything else.
int storyNumber(const std::string& name);
