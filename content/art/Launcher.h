// The launcher's sprout and cradle leaf, drawn into a 200 × 200 frame centred on the
// launcher point (290, 140) of the play screen.
#pragma once

#include "ArtKit.h"

namespace art {

// lift: the pose of the cradle leaf shown with this frame, so the stem reaches it.
void drawSprout(cairo_t* cr, double w, double h, double squash, double sway, double lift = 0);
void drawLeaf(cairo_t* cr, double w, double h, double lift, double sway);

}  // namespace art
