// Sheet "animal/SpriteAnimation": the expression animations, six frames each, named
// "<Animal>/<Expression>/<Expression>000n.png".
#include "Animals.h"

#include <algorithm>
#include <cstdio>

namespace art {

namespace {

const int kFrame = 54;

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The ink of one frame around the frame's centre, in frame pixels.
Box inkBox(int colour, const FacePose& pose) {
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    drawAnimal(cr, colour, 0, 0, kFrame, pose);
    cairo_destroy(cr);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(rec, &x, &y, &w, &h);
    cairo_surface_destroy(rec);
    return {x, y, x + w, y + h};
}

struct Fit {
    double scale = 1, dx = 0, dy = 0;
    double motion = 1;  // share of the hop, shake and squash that is played
};

// The largest scale (at most 1) at which [lo, hi], moved by `shift`, stays within +-room.
double fitScale(double lo, double hi, double shift, double room) {
    double s = 1;
    if (lo < 0) s = std::min(s, (room + shift) / -lo);
    if (hi > 0) s = std::min(s, (room - shift) / hi);
    return s;
}

FacePose damped(FacePose p, double motion) {
    p.dx *= motion;
    p.dy *= motion;
    p.squash *= motion;
    return p;
}

Fit fitFor(int colour, Expression e, double motion) {
    Box u;
    for (int n = 1; n <= 6; ++n) {
        Box b = inkBox(colour, damped(expressionFrame(e, n), motion));
        u = {std::min(u.x0, b.x0), std::min(u.y0, b.y0), std::max(u.x1, b.x1), std::max(u.y1, b.y1)};
    }
    const double room = kFrame / 2.0 - 1, nudge = 4;
    Fit f;
    f.motion = motion;
    f.dx = std::clamp(-(u.x0 + u.x1) / 2, -nudge, nudge);
    f.dy = std::clamp(-(u.y0 + u.y1) / 2, -nudge, nudge);
    f.scale = std::min(fitScale(u.x0, u.x1, f.dx, room), fitScale(u.y0, u.y1, f.dy, room));
    return f;
}

// One fit for all six frames of an expression: hops, shakes and open jaws must stay inside the
// frame, and a fit that changed from frame to frame would make the animal pulse. The animal
// keeps the size of its board picture, which it replaces when the animation starts (a smaller
// animal would pop in): a motion that would leave the frame is played smaller instead, and only
// an animal that overflows even standing still is shrunk.
Fit sequenceFit(int colour, Expression e) {
    for (double motion = 1; motion > 0; motion -= 0.125) {
        Fit f = fitFor(colour, e, motion);
        if (f.scale >= 0.995) return f;
    }
    return fitFor(colour, e, 0);
}

// size is the frame's size; the fit was measured at kFrame and scales with it
void drawFitted(cairo_t* cr, int colour, double cx, double cy, double size, const Fit& f, const FacePose& pose) {
    cairo_save(cr);
    cairo_translate(cr, cx + f.dx * size / kFrame, cy + f.dy * size / kFrame);
    cairo_scale(cr, f.scale, f.scale);
    drawAnimal(cr, colour, 0, 0, size, pose);
    cairo_restore(cr);
}

}  // namespace

void registerJobs(Jobs& jobs) {
    Sheet& s = jobs.sheet("animal/SpriteAnimation");
    const Expression exprs[4] = {Expression::Angry, Expression::Smile, Expression::Sorrow, Expression::Wink};
    for (int c = 0; c < 6; ++c)
        for (Expression e : exprs) {
            Fit fit = sequenceFit(c, e);
            for (int n = 1; n <= 6; ++n) {
                char name[96];
                std::snprintf(name, sizeof name, "%s/%s/%s%04d.png", animalFolder(c), expressionName(e),
                              expressionName(e), n);
                FacePose pose = damped(expressionFrame(e, n), fit.motion);
                s.add(name, kFrame, kFrame, [c, pose, fit](cairo_t* cr, double w, double h) {
                    drawFitted(cr, c, w / 2, h / 2, w, fit, pose);
                });
            }
        }
    // Review picture: every expression frame at three times play size, one row per animal and
    // expression.
    jobs.preview("expressions_x3.png", 6 * 170 + 120, 24 * 170, [exprs](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.85, 0.92, 1);
        cairo_paint(cr);
        for (int c = 0; c < 6; ++c)
            for (int e = 0; e < 4; ++e) {
                int row = c * 4 + e;
                Fit fit = sequenceFit(c, exprs[e]);
                drawText(cr, std::string(animalFolder(c)) + " " + expressionName(exprs[e]), FontKind::Body, 16, 60,
                         row * 170 + 85, kInk, 0, 110);
                for (int n = 1; n <= 6; ++n)
                    drawFitted(cr, c, 120 + (n - 1) * 170 + 85, row * 170 + 85, 162, fit,
                               damped(expressionFrame(exprs[e], n), fit.motion));
            }
    });
}

}  // namespace art
