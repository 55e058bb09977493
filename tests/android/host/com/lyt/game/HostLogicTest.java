// The Java host's own logic against the Android test doubles: touches and keys
// reach the game only on the GL thread and with the right pointer ids, the
// renderer's init and frame times, the life cycle's order, and the events.
package com.lyt.game;

import android.opengl.GLSurfaceView;
import android.util.Log;
import android.view.KeyEvent;
import android.view.MotionEvent;
import java.util.ArrayList;
import java.util.List;

public final class HostLogicTest {
    static int passed = 0, failed = 0;

    static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    // Records every call as one line.
    static final class Recorder implements GameCalls {
        final List<String> calls = new ArrayList<>();
        @Override public void init(int w, int h) { calls.add("init " + w + "x" + h); }
        @Override public void frame(float s) { calls.add(String.format("frame %.3f", s)); }
        @Override public void touch(int a, int id, float x, float y) { calls.add("touch " + a + " #" + id + " " + (int) x + "," + (int) y); }
        @Override public void key(int k) { calls.add("key " + k); }
        @Override public void pause() { calls.add("pause"); }
        @Override public void resume() { calls.add("resume"); }
        @Override public void shutdown() { calls.add("shutdown"); }
    }

    static void touches() {
        int D = BubbleNative.TOUCH_DOWN, M = BubbleNative.TOUCH_MOVE, U = BubbleNative.TOUCH_UP, C = BubbleNative.TOUCH_CANCEL;
        Object[][] cases = {
            {MotionEvent.testOf(MotionEvent.ACTION_DOWN, 0, 0, 10, 20), List.of("touch " + D + " #0 10,20")},
            // The second finger: the action index picks it, its id (not its index) is sent.
            {MotionEvent.testOf(MotionEvent.ACTION_POINTER_DOWN, 1, 0, 10, 20, 3, 300, 400), List.of("touch " + D + " #3 300,400")},
            {MotionEvent.testOf(MotionEvent.ACTION_MOVE, 0, 0, 11, 21, 3, 301, 401),
             List.of("touch " + M + " #0 11,21", "touch " + M + " #3 301,401")},
            {MotionEvent.testOf(MotionEvent.ACTION_POINTER_UP, 0, 0, 11, 21, 3, 301, 401), List.of("touch " + U + " #0 11,21")},
            {MotionEvent.testOf(MotionEvent.ACTION_UP, 0, 3, 302, 402), List.of("touch " + U + " #3 302,402")},
            {MotionEvent.testOf(MotionEvent.ACTION_CANCEL, 0, 0, 1, 2, 3, 4, 5),
             List.of("touch " + C + " #0 1,2", "touch " + C + " #3 4,5")},
            {MotionEvent.testOf(MotionEvent.ACTION_HOVER_MOVE, 0, 0, 1, 2), List.of()},
        };
        for (Object[] c : cases) {
            Recorder game = new Recorder();
            GLSurfaceView view = new GLSurfaceView(null);
            TouchForwarder forwarder = new TouchForwarder(game, view::queueEvent);
            @SuppressWarnings("unchecked") List<String> want = (List<String>) c[1];
            boolean handled = forwarder.onTouchEvent((MotionEvent) c[0]);
            check(game.calls.isEmpty(), "touches wait for the GL thread: " + game.calls);
            view.testRunQueue();
            check(handled == !want.isEmpty(), "handled only the game's actions: " + want);
            check(game.calls.equals(want), "touches " + want + " got " + game.calls);
        }
    }

    static void keys() {
        int[][] cases = {{KeyEvent.KEYCODE_BACK, 1}, {KeyEvent.KEYCODE_MENU, 1}, {KeyEvent.KEYCODE_VOLUME_UP, 0}};
        for (int[] c : cases) {
            Recorder game = new Recorder();
            GLSurfaceView view = new GLSurfaceView(null);
            boolean handled = new KeyForwarder(game, view::queueEvent).onKeyDown(c[0]);
            view.testRunQueue();
            List<String> want = c[1] == 1 ? List.of("key " + c[0]) : List.of();
            check(handled == (c[1] == 1) && game.calls.equals(want), "key " + c[0] + ": " + handled + " " + game.calls);
        }
    }

    static void renderer() {
        Recorder game = new Recorder();
        long[] now = {0};
        BubbleRenderer r = new BubbleRenderer(game, () -> now[0]);
        r.onSurfaceCreated(null, null);
        r.onSurfaceChanged(null, 540, 960);
        r.onDrawFrame(null);
        now[0] += 16_000_000L;
        r.onDrawFrame(null);
        now[0] += 5_000_000_000L;  // a stall of 5 s
        r.onDrawFrame(null);
        // The surface re-created (context lost): init again, and its first frame starts the clock afresh.
        r.onSurfaceCreated(null, null);
        now[0] += 1_000_000_000L;
        r.onSurfaceChanged(null, 960, 540);
        r.onDrawFrame(null);
        check(game.calls.equals(List.of("init 540x960", "frame 0.000", "frame 0.016", "frame 0.250", "init 960x540",
                                        "frame 0.000")),
              "renderer calls: " + game.calls);
    }

    static void lifecycle() {
        Recorder game = new Recorder();
        GLSurfaceView view = new GLSurfaceView(null);
        long[] now = {0};
        BubbleRenderer r = new BubbleRenderer(game, () -> now[0]);
        HostLifecycle life = new HostLifecycle(game, view, r);
        r.onDrawFrame(null);
        life.onPause();
        life.onPause();  // a second pause is no second call
        check(view.testJournal.equals(List.of("queued", "view paused")), "the game's pause is queued before the GL thread stops: " + view.testJournal);
        view.testRunQueue();
        now[0] += 30_000_000_000L;  // 30 s in the background
        life.onResume();
        check(view.testJournal.subList(2, view.testJournal.size()).equals(List.of("view resumed", "queued")),
              "the game's resume is queued after the GL thread is back: " + view.testJournal);
        view.testRunQueue();
        r.onDrawFrame(null);
        life.onDestroy();
        view.testRunQueue();
        check(game.calls.equals(List.of("frame 0.000", "pause", "resume", "frame 0.000", "shutdown")),
              "life cycle calls (the background is no frame time): " + game.calls);
    }

    static void events() {
        List<String> got = new ArrayList<>();
        NativeEvents.setListener((code, text) -> got.add(code + " " + text));
        Log.testLines.clear();
        BubbleActivity.onNativeEvent(5, "GamePause");
        BubbleActivity.onNativeEvent(9, "Odd");
        check(got.equals(List.of("5 GamePause", "9 Odd")), "events reach the listener in order: " + got);
        check(Log.testLines.equals(List.of("I/BubbleArk: native event 5 GamePause", "W/BubbleArk: native event 9 (Odd) unknown")),
              "events logged: " + Log.testLines);
        NativeEvents.setListener((code, text) -> { throw new IllegalStateException("boom"); });
        boolean threw = false;
        try {
            BubbleActivity.onNativeEvent(6, "GameResume");
        } catch (RuntimeException e) {
            threw = true;
        }
        check(!threw && Log.testLines.get(Log.testLines.size() - 1).startsWith("E/BubbleArk: native event listener failed"),
              "a failing listener never reaches the game: " + Log.testLines);
        NativeEvents.setListener(null);
    }

    public static void main(String[] args) {
        touches();
        keys();
        renderer();
        lifecycle();
        events();
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
