// The engine's one reset point.
#include "EngineReset.h"
#include "Director.h"

namespace engine {

void resetEngine() { Director::purge(); }

}  // namespace engine
