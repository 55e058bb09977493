// Sheet "animal/SpriteAnimation": the expression animations, six frames each, named
// "<Animal>/<Expression>/<Expression>000n.png".
#include "Animals.h"

#include <cstdio>

namespace art {

void registerJobs(Jobs& jobs) {
    Sheet& s = jobs.sheet("animal/SpriteAnimation");
    const Expression exprs[4] = {Expression::Angry, Expression::Smile, Expression::Sorrow, Expression::Wink};
    for (int c = 0; c < 6; ++c)
        for (Expression e : exprs)
            for (int n = 1; n <= 6; ++n) {
                char name[96];
                std::snprintf(name, sizeof name, "%s/%s/%s%04d.png", animalFolder(c), expressionName(e),
                              expressionName(e), n);
                FacePose pose = expressionFrame(e, n);
                s.add(name, 54, 54, [c, pose](cairo_t* cr, double w, double h) { drawAnimal(cr, c, w / 2, h / 2, w, pose); });
            }
    // Review picture: every expression frame at three times play size, one row per animal and
    // expression.
    jobs.preview("expressions_x3.png", 6 * 170 + 120, 24 * 170, [exprs](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.85, 0.92, 1);
        cairo_paint(cr);
        for (int c = 0; c < 6; ++c)
            for (int e = 0; e < 4; ++e) {
                int row = c * 4 + e;
                drawText(cr, std::string(animalFolder(c)) + " " + expressionName(exprs[e]), FontKind::Body, 16, 60,
                         row * 170 + 85, kInk, 0, 110);
                for (int n = 1; n <= 6; ++n)
                    drawAnimal(cr, c, 120 + (n - 1) * 170 + 85, row * 170 + 85, 162, expressionFrame(exprs[e], n));
            }
    });
}

}  // namespace art
