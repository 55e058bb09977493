// Prop icons and small symbols (play, home, replay, sound, music, lock, stars, coins).
#pragma once

#include "ArtKit.h"

namespace art {

// PROP_TYPE 1..8 (time stop, recovery, clean-up, through, bomb, chain, cross, giant).
void drawPropIcon(cairo_t* cr, int prop, double cx, double cy, double r);
Rgb propColour(int prop);

void drawStarShape(cairo_t* cr, double cx, double cy, double r, bool lit, double rot = -90);
void drawCoin(cairo_t* cr, double cx, double cy, double r);
void drawLightningBolt(cairo_t* cr, double cx, double cy, double w, double h, Rgb fill);
void symbolHome(cairo_t* cr, double cx, double cy, double s);
void symbolReplay(cairo_t* cr, double cx, double cy, double s);
void symbolNext(cairo_t* cr, double cx, double cy, double s);
void symbolPlay(cairo_t* cr, double cx, double cy, double s);
void symbolPause(cairo_t* cr, double cx, double cy, double s);
void symbolBack(cairo_t* cr, double cx, double cy, double s);
void symbolSpeaker(cairo_t* cr, double cx, double cy, double s, bool on);
void symbolNote(cairo_t* cr, double cx, double cy, double s, bool on);
void symbolLock(cairo_t* cr, double cx, double cy, double s);
void symbolTick(cairo_t* cr, double cx, double cy, double s);
void symbolCrossMark(cairo_t* cr, double cx, double cy, double s);

}  // namespace art
