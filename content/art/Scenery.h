// Backdrops and scenery pieces: story backgrounds, skies, clouds, grass, sun.
#pragma once

#include "ArtKit.h"
#include "StoryNames.h"

namespace art {

// Story 1..6 (storyName gives their names); w × h is the full screen.
void drawStoryBackground(cairo_t* cr, int story, double w, double h);
Rgb storyColour(int story);
void drawFluffyCloud(cairo_t* cr, double x, double y, double w, double h, double alpha = 1.0, bool outline = true);
// Fills the current path (and clears it) as one flat outlined scenery shape at one opacity.
void fillSceneryShape(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, Rgb line, double lineW, double alpha);
void drawSkyGradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom);
void drawSun(cairo_t* cr, double cx, double cy, double r);
void drawGrassStrip(cairo_t* cr, double x, double y, double w, double h, Rgb base);

}  // namespace art
