// Dialog pictures of the gameplay scene: victory, failure, pause, buttons, stars and hints.
#pragma once

#include "ArtPipeline.h"

namespace art {

void addDialogFrames(Sheet& sheet);
void drawDialogPreview(cairo_t* cr, double w, double h);  // 960 × 900 review picture

}  // namespace art
