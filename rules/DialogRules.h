// What the end-of-level dialogs decide from the progress store: whether the
// victory dialog may offer the following level.
#pragma once
#include <cstddef>

enum { LEVELS_PER_STORY = 25 };

// Next is offered only when the progress file was read (levelInfoRead), lists
// the following level as open (it holds more than curLevel level entries, the
// entry of level curLevel + 1 being at index curLevel) and curLevel is not the
// story's last level. A 0-star win opens nothing, so it offers no Next.
bool canOfferNextLevel(int curLevel, bool levelInfoRead, std::size_t openLevels);
