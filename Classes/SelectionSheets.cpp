// The sprite sheets of story and level selection.
#include "SelectionSheets.h"
#include "engine/SpriteFrameCache.h"

void loadSelectionSheets() {
    static const char* const kSheets[] = {"source/Start_Source.plist", "source/Level_Source.plist"};
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}
