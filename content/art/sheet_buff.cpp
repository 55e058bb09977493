// Sheet "animal/Buff_Source": the six animals, the bubble shell, every special cell with its
// overlay animation, the launcher's energy shield and the time-bomb clock.
#include "Animals.h"
#include "Specials.h"

#include <cstdio>

namespace art {

namespace {
const int kAnimal = 54;  // animal face, drawn under the 56 px shell of a 55 px cell
const int kCell = 56;

std::string numbered(const char* prefix, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%04d.png", prefix, n);
    return buf;
}
}  // namespace

void registerJobs(Jobs& jobs) {
    Sheet& s = jobs.sheet("animal/Buff_Source");
    for (int c = 0; c < 6; ++c)
        s.add(animalFrameName(c), kAnimal, kAnimal,
              [c](cairo_t* cr, double w, double h) { drawAnimal(cr, c, w / 2, h / 2, w); });
    const double r = kCell / 2.0 - 1;
    s.add("bubble.png", kCell, kCell, [r](cairo_t* cr, double w, double h) { drawBubbleShell(cr, w / 2, h / 2, r); });
    s.add("poison_ball.png", kCell, kCell, [r](cairo_t* cr, double w, double h) { drawPoisonBall(cr, w / 2, h / 2, r); });
    s.add("buff_frozen_rupture.png", kCell, kCell,
          [r](cairo_t* cr, double w, double h) { drawCrackedIce(cr, w / 2, h / 2, r); });
    s.add("buff_cob_web.png", kCell, kCell, [r](cairo_t* cr, double w, double h) { drawCobweb(cr, w / 2, h / 2, r); });
    for (int i = 1; i <= 6; ++i)
        s.add(numbered("bomb", i), kCell, kCell,
              [r, i](cairo_t* cr, double w, double h) { drawTimeBomb(cr, w / 2, h / 2, r, i); });
    s.add("buff_frozen_ball.png", kCell, kCell,
          [r](cairo_t* cr, double w, double h) { drawFrozenBall(cr, w / 2, h / 2, r, 0.0); });
    for (int i = 1; i <= 15; ++i)
        s.add(numbered("buff_frozen_ball", i), kCell, kCell,
              [r, i](cairo_t* cr, double w, double h) { drawFrozenBall(cr, w / 2, h / 2, r, (i - 1) / 15.0); });
    s.add("buff_needle_thorn.png", kCell, kCell,
          [r](cairo_t* cr, double w, double h) { drawNeedleBall(cr, w / 2, h / 2, r, 1.0); });
    for (int i = 1; i <= 9; ++i) {
        static const double spike[9] = {1.0, 0.9, 0.75, 0.6, 0.5, 0.6, 0.75, 0.9, 1.0};
        double sp = spike[i - 1];
        s.add(numbered("buff_needle_thorn", i), kCell, kCell,
              [r, sp](cairo_t* cr, double w, double h) { drawNeedleBall(cr, w / 2, h / 2, r, sp); });
    }
    s.add("swirl.png", kCell, kCell, [r](cairo_t* cr, double w, double h) { drawSwirl(cr, w / 2, h / 2, r, 0.0); });
    for (int i = 1; i <= 16; ++i)
        s.add(numbered("swirl", i), kCell, kCell,
              [r, i](cairo_t* cr, double w, double h) { drawSwirl(cr, w / 2, h / 2, r, (i - 1) / 16.0); });
    s.add("energy_shield.png", 300, 300,
          [](cairo_t* cr, double w, double h) { drawEnergyShield(cr, w / 2, h / 2, w / 2 - 2); });
    s.add("buff_bomb_effect_clock.png", 100, 100, [](cairo_t* cr, double w, double h) { drawBombClock(cr, w, h); });
}

}  // namespace art
