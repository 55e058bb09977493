// The game's 540 x 960 shape in any window: the largest box of that shape,
// centred with black bars on the long side, as the browser build shows it. A
// stretched picture would distort the round bubbles by a quarter on a 20:9 phone.
package com.lyt.game;

public final class Letterbox {
    static final int DESIGN_W = 540, DESIGN_H = 960;

    private Letterbox() {}

    // {width, height} of the box inside a width x height window.
    public static int[] fit(int width, int height) {
        if (width <= 0 || height <= 0) return new int[] {Math.max(0, width), Math.max(0, height)};
        // Integer cross-multiplication: no rounding decides which side is short.
        if ((long) width * DESIGN_H <= (long) height * DESIGN_W)
            return new int[] {width, Math.max(1, (int) ((long) width * DESIGN_H / DESIGN_W))};
        return new int[] {Math.max(1, (int) ((long) height * DESIGN_W / DESIGN_H)), height};
    }
}
