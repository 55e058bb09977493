// Sheet "animal/Buff_Source": the six animals, the bubble shell, every special cell with its
// overlay animation, the launcher's energy shield and the time-bomb clock.
#include "Animals.h"
#include "Scenery.h"
#include "Specials.h"

#include <cstdio>

namespace art {

namespace {
const int kAnimal = 54;  // animal face, drawn under the 56 px shell of a 55 px cell
const int kCell = 56;

// Pads the number to four digits, so numbered("swirl", 7) gives "swirl0007.png".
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
    // 56 / 2 - 1 = 27, which leaves one pixel between the circle and the picture's edge.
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
    // The phase runs from 0 to 14/15 and stops short of 1, so a cyclic animation does not show its
    // first pose twice. Frame 1 has phase 0, the same as the still above.
    for (int i = 1; i <= 15; ++i)
        s.add(numbered("buff_frozen_ball", i), kCell, kCell,
              [r, i](cairo_t* cr, double w, double h) { drawFrozenBall(cr, w / 2, h / 2, r, (i - 1) / 15.0); });
    s.add("buff_needle_thorn.png", kCell, kCell,
          [r](cairo_t* cr, double w, double h) { drawNeedleBall(cr, w / 2, h / 2, r, 1.0); });
    for (int i = 1; i <= 9; ++i) {
        // The value falls to half at frame 5 and mirrors back, so frames 1 and 9 both match the
        // still. The table needs one entry per frame of the loop.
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

    // Review picture: a board at play size over each backdrop, left half in colour, right half
    // in grey so the silhouettes can be judged without hue.
    jobs.preview("board_at_play_size.png", 1080, 560, [](cairo_t* cr, double w, double h) {
        for (int half = 0; half < 2; ++half) {
            cairo_save(cr);
            // The clip is set before the origin moves, so it is in page coordinates; it keeps this
            // half's backdrop and bubbles from spilling into the other.
            cairo_rectangle(cr, half * 540, 0, 540, h);
            cairo_clip(cr);
            cairo_translate(cr, half * 540, 0);
            cairo_save(cr);
            // Squashes the 960 px tall backdrop to the preview's height (560 / 960 = 0.58); the
            // inner save and restore keep the bubbles round.
            cairo_scale(cr, 1, h / 960.0);
            drawStoryBackground(cr, half ? 3 : 1, 540, 960);
            cairo_restore(cr);
            for (int row = 0; row < 9; ++row)
                for (int col = 0; col < (row % 2 ? 8 : 9); ++col) {
                    // Odd rows start 27.5 px further right and hold one cell less, so bubbles nest
                    // in the gaps of the row above.
                    double x = (row % 2 ? 70 : 42.5) + col * 56.5, y = 40 + row * 49.51;
                    // Steps of two along a row reach only even or only odd codes; the row terms
                    // change the parity, so all twelve kinds appear. Row 4, column 5 gives 12 + 10
                    // + 1 = 23, and 23 % 12 = 11, the cobweb.
                    int code = (row * 3 + col * 2 + row / 3) % 12;
                    if (code < 6) {
                        drawAnimal(cr, code, x, y, 54);
                        drawBubbleShell(cr, x, y, 27);
                    } else if (code == 6) drawPoisonBall(cr, x, y, 27);
                    else if (code == 7) drawTimeBomb(cr, x, y, 27, 1);
                    else if (code == 8) { drawAnimal(cr, 2, x, y, 54); drawCrackedIce(cr, x, y, 27); }
                    else if (code == 9) drawFrozenBall(cr, x, y, 27, 0.2);
                    else if (code == 10) drawNeedleBall(cr, x, y, 27, 1);
                    else { drawAnimal(cr, 4, x, y, 54); drawBubbleShell(cr, x, y, 27); drawCobweb(cr, x, y, 27); }
                }
            cairo_restore(cr);
        }
        // grey the right half
        cairo_surface_t* target = cairo_get_target(cr);
        // Finishes pending drawing before the bytes are read and changed directly.
        cairo_surface_flush(target);
        unsigned char* d = cairo_image_surface_get_data(target);
        int stride = cairo_image_surface_get_stride(target);
        for (int y = 0; y < (int)h; ++y)
            for (int x = 540; x < (int)w; ++x) {
                unsigned char* p = d + y * stride + x * 4;
                // Bytes 0 to 2 are blue, green and red in cairo's 32-bit format on a little-endian
                // machine. The weights add up to 100, so white stays 255 and pure red becomes 7650
                // / 100 = 76.
                int g = (p[0] * 11 + p[1] * 59 + p[2] * 30) / 100;
                p[0] = p[1] = p[2] = (unsigned char)g;
            }
        // Cairo must be told of the changed pixels before it draws again. The faces below come
        // after the grey pass, so they keep their colour.
        cairo_surface_mark_dirty(target);
        // big faces for detail
        for (int c = 0; c < 6; ++c) drawAnimal(cr, c, 60 + c * 90, h - 50, 80);
    });
}

}  // namespace art
