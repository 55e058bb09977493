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
}

}  // namespace art
