// Dialog pictures of the gameplay scene: victory, failure, pause, buttons, stars and hints.
#pragma once

#include "ArtPipeline.h"

namespace art {

void addDialogFrames(Sheet& sheet);

}  // namespace art
