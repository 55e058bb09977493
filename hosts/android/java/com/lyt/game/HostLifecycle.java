// The activity's life cycle as the game hears it: the game's pause runs on the
// GL thread before that thread stops, its resume after the thread is back, and
// the last call ends the run. A new activity starts paused: the game may be
// running in the background from an activity the system re-created (a
// configuration change, a reclaimed activity), and only a resume lets it go on.
package com.lyt.game;

import android.opengl.GLSurfaceView;

public final class HostLifecycle {
    private final GameCalls calls;
    private final GLSurfaceView view;
    private final BubbleRenderer renderer;
    private boolean paused = true;

    public HostLifecycle(GameCalls calls, GLSurfaceView view, BubbleRenderer renderer) {
        this.calls = calls;
        this.view = view;
        this.renderer = renderer;
    }

    public void onPause() {
        if (paused) return;
        paused = true;
        // Queued first, so the game saves and stops its music before the GL thread waits.
        view.queueEvent(calls::pause);
        view.onPause();
    }

    public void onResume() {
        if (!paused) return;
        paused = false;
        view.onResume();
        view.queueEvent(() -> {
            renderer.restartClock();
            calls.resume();
        });
    }

    // Only a finishing activity ends the game; one the system re-creates hands
    // the running game to the next.
    public void onDestroy(boolean finishing) {
        if (finishing) view.queueEvent(calls::shutdown);
    }
}
