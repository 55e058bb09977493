// Bubble shell and the special cells: poison ball, time bomb, cracked ice, frozen ball,
// needle ball, swirl, cobweb, plus the launcher's energy shield.
#pragma once

#include "ArtKit.h"

namespace art {

void drawBubbleShell(cairo_t* cr, double cx, double cy, double r);
void drawPoisonBall(cairo_t* cr, double cx, double cy, double r);
void drawTimeBomb(cairo_t* cr, double cx, double cy, double r, int frame);       // frame 1..6: fuse spark
void drawCrackedIce(cairo_t* cr, double cx, double cy, double r);
void drawFrozenBall(cairo_t* cr, double cx, double cy, double r, double phase);  // phase 0..1: glint sweep
void drawNeedleBall(cairo_t* cr, double cx, double cy, double r, double spike);  // spike length factor
void drawSwirl(cairo_t* cr, double cx, double cy, double r, double turn);        // turn 0..1
void drawCobweb(cairo_t* cr, double cx, double cy, double r);
void drawEnergyShield(cairo_t* cr, double cx, double cy, double r);
void drawBombClock(cairo_t* cr, double w, double h);

}  // namespace art
