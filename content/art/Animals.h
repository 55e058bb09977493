// The six animal faces (bird, dolphin, duck, crocodile, rabbit, pig) and their expressions.
#pragma once

#include "ArtKit.h"

namespace art {

enum class Expression { Neutral, Angry, Smile, Sorrow, Wink };

struct FacePose {
    Expression expr = Expression::Neutral;
    double k = 0;         // how strongly the expression shows, 0..1
    double winkClose = 0; // right eye closedness for the wink, 0..1
    double dx = 0, dy = 0;
    double squash = 0;    // >0 wider and shorter
    double tear = 0;      // sorrow tear progress 0..1
};

// Pose of frame n (1..6) of an expression animation.
FacePose expressionFrame(Expression e, int n);
const char* expressionName(Expression e);  // "Angry", "Smile", "Sorrow", "Wink"
const char* animalFolder(int colour);      // "Bird", "Dolphin", ...
const char* animalFrameName(int colour);   // "xiaoniao.png", ...

// Draws animal `colour` (0..5) centred at (cx, cy) fitting a square of `size` pixels.
void drawAnimal(cairo_t* cr, int colour, double cx, double cy, double size, const FacePose& pose = FacePose{});

}  // namespace art
