// The GL thread's side of the host: the native init on every new surface size
// or re-created surface, and one frame per draw with the time since the last.
package com.lyt.game;

import android.opengl.GLSurfaceView;
import java.util.function.LongSupplier;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

public final class BubbleRenderer implements GLSurfaceView.Renderer {
    // A frame after a long stall (a debugger, a slow resume) advances at most this
    // much, so the board does not jump.
    static final float MAX_FRAME_SECONDS = 0.25f;

    private final GameCalls calls;
    private final LongSupplier clockNanos;
    private long lastNanos = -1;

    public BubbleRenderer(GameCalls calls) { this(calls, System::nanoTime); }

    public BubbleRenderer(GameCalls calls, LongSupplier clockNanos) {
        this.calls = calls;
        this.clockNanos = clockNanos;
    }

    @Override
    public void onSurfaceCreated(GL10 gl, EGLConfig config) {
        // A new context (first start or after it was lost): the next size call
        // hands it to the game, which rebuilds its GL objects.
        lastNanos = -1;
    }

    @Override
    public void onSurfaceChanged(GL10 gl, int width, int height) {
        calls.init(width, height);
        lastNanos = -1;
    }

    @Override
    public void onDrawFrame(GL10 gl) {
        long now = clockNanos.getAsLong();
        float seconds = lastNanos < 0 ? 0f : (now - lastNanos) / 1e9f;
        lastNanos = now;
        calls.frame(Math.max(0f, Math.min(seconds, MAX_FRAME_SECONDS)));
    }

    // Called on the GL thread after the activity resumed: the pause is not a frame.
    void restartClock() { lastNanos = -1; }
}
