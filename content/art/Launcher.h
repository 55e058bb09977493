// The launcher's sprout and cradle leaf, drawn into a 200 × 200 frame centred on the
// launcher point (290, 140) of the play screen.
#pragma once

#include "ArtKit.h"

namespace art {

void drawSprout(cairo_t* cr, double w, double h, double squash, double sway);
void drawLeaf(cairo_t* cr, double w, double h, double lift, double sway);

}  // namespace art
