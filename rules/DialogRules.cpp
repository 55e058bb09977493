// The victory dialog's Next rule.
#include "DialogRules.h"

// Rejects curLevel below 1 first, since a negative would wrap in the size_t cast.
bool canOfferNextLevel(int curLevel, bool levelInfoRead, std::size_t openLevels) {
    if (!levelInfoRead || curLevel < 1 || curLevel >= LEVELS_PER_STORY) return false;
    return openLevels > static_cast<std::size_t>(curLevel);
}
