// The Java host's own logic against the Android test doubles: touches and keys
// reach the game only on the GL thread and with the right pointer ids, the
// renderer's init and frame times, the life cycle's order, the events, the
// letterbox, and the sound players against doubles of SoundPool and MediaPlayer.
package com.lyt.game;

import android.media.MediaPlayer;
import android.media.SoundPool;
import android.opengl.GLSurfaceView;
import android.util.Log;
import android.view.KeyEvent;
import android.view.MotionEvent;
import java.io.File;
import java.nio.file.Files;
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
        int framesUntilEnd = -1;  // frames the game runs before it ends (-1: never)
        @Override public void contextCreated() { calls.add("context"); }
        @Override public void init(int w, int h) { calls.add("init " + w + "x" + h); }
        @Override public boolean frame(float s) {
            calls.add(String.format("frame %.3f", s));
            return framesUntilEnd < 0 || --framesUntilEnd > 0;
        }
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
        // key, repeat count, handled, sent to the game
        int[][] cases = {{KeyEvent.KEYCODE_BACK, 0, 1, 1}, {KeyEvent.KEYCODE_MENU, 0, 1, 1},
                         {KeyEvent.KEYCODE_VOLUME_UP, 0, 0, 0},
                         // A held back key repeats: the repeats are the game's but reach nothing.
                         {KeyEvent.KEYCODE_BACK, 1, 1, 0}, {KeyEvent.KEYCODE_BACK, 7, 1, 0}};
        for (int[] c : cases) {
            Recorder game = new Recorder();
            GLSurfaceView view = new GLSurfaceView(null);
            boolean handled = new KeyForwarder(game, view::queueEvent).onKeyDown(c[0], c[1]);
            view.testRunQueue();
            List<String> want = c[3] == 1 ? List.of("key " + c[0]) : List.of();
            check(handled == (c[2] == 1) && game.calls.equals(want),
                  "key " + c[0] + " repeat " + c[1] + ": " + handled + " " + game.calls);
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
        check(game.calls.equals(List.of("context", "init 540x960", "frame 0.000", "frame 0.016", "frame 0.250", "context",
                                        "init 960x540", "frame 0.000")),
              "renderer calls: " + game.calls);

        // The set-up runs once, before the first init; the end is told once and
        // no frame follows it.
        Recorder ending = new Recorder();
        ending.framesUntilEnd = 2;
        BubbleRenderer e = new BubbleRenderer(ending, () -> 0L);
        List<String> told = new ArrayList<>();
        e.setBeforeLaunch(() -> ending.calls.add("set-up"));
        e.setOnGameEnded(() -> told.add("ended"));
        e.onSurfaceCreated(null, null);
        e.onSurfaceChanged(null, 540, 960);
        e.onSurfaceChanged(null, 1080, 1920);
        for (int i = 0; i < 4; i++) e.onDrawFrame(null);
        check(ending.calls.equals(List.of("context", "set-up", "init 540x960", "init 1080x1920", "frame 0.000",
                                          "frame 0.000")),
              "set-up once, no frame after the end: " + ending.calls);
        check(told.equals(List.of("ended")), "the end told once: " + told);
    }

    static void lifecycle() {
        Recorder game = new Recorder();
        GLSurfaceView view = new GLSurfaceView(null);
        long[] now = {0};
        BubbleRenderer r = new BubbleRenderer(game, () -> now[0]);
        HostLifecycle life = new HostLifecycle(game, view, r);
        life.onResume();  // a new activity resumes after its creation
        view.testRunQueue();
        view.testJournal.clear();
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
        life.onDestroy(true);
        view.testRunQueue();
        check(game.calls.equals(List.of("resume", "frame 0.000", "pause", "resume", "frame 0.000", "shutdown")),
              "life cycle calls (the background is no frame time): " + game.calls);

        // The system re-creates the activity: the old one ends without ending the
        // game, and the new one's first resume reaches the game paused before.
        Recorder kept = new Recorder();
        GLSurfaceView oldView = new GLSurfaceView(null), newView = new GLSurfaceView(null);
        HostLifecycle oldLife = new HostLifecycle(kept, oldView, new BubbleRenderer(kept, () -> 0L));
        oldLife.onResume();
        oldLife.onPause();
        oldLife.onDestroy(false);
        oldView.testRunQueue();
        HostLifecycle newLife = new HostLifecycle(kept, newView, new BubbleRenderer(kept, () -> 0L));
        newLife.onResume();
        newView.testRunQueue();
        check(kept.calls.equals(List.of("resume", "pause", "resume")), "a re-created activity resumes the game: " + kept.calls);
    }

    static void letterbox() {
        // window, box: the 540:960 shape, centred by the layout
        int[][] cases = {{540, 960, 540, 960}, {1080, 1920, 1080, 1920}, {1080, 2400, 1080, 1920},
                         {1440, 3200, 1440, 2560}, {1280, 720, 405, 720}, {1000, 1000, 562, 1000},
                         {0, 960, 0, 960}, {1, 5000, 1, 1}};
        for (int[] c : cases) {
            GameView view = new GameView(null);
            view.testMeasure(c[0], c[1]);
            check(view.getMeasuredWidth() == c[2] && view.getMeasuredHeight() == c[3],
                  c[0] + "x" + c[1] + " -> " + view.getMeasuredWidth() + "x" + view.getMeasuredHeight());
        }
    }

    static void effects(File dir) throws Exception {
        File a = new File(dir, "shoot.ogg"), b = new File(dir, "alarm.ogg");
        Files.write(a.toPath(), new byte[] {1});
        Files.write(b.toPath(), new byte[] {1});
        SoundPool.testJournal.clear();
        EffectPlayer fx = new EffectPlayer();
        SoundPool pool = SoundPool.testLast;
        // Asked for before its load completes: started when it does, under the same id.
        int first = fx.play(a.getPath(), false);
        int loop = fx.play(b.getPath(), true);
        int stopped = fx.play(a.getPath(), false);
        fx.stop(stopped);
        pool.testCompleteLoads(0);
        int again = fx.play(a.getPath(), false);
        check(first > 0 && loop > first && again > stopped && fx.play(new File(dir, "none.ogg").getPath(), false) == 0,
              "ids " + first + " " + loop + " " + stopped + " " + again);
        fx.pauseAll();
        int whilePaused = fx.play(a.getPath(), false);
        fx.resumeAll();
        fx.stop(loop);
        fx.setVolume(0.5f);
        fx.stopAll();
        fx.stop(whilePaused);
        check(SoundPool.testJournal.equals(List.of("load shoot.ogg -> 1", "load alarm.ogg -> 2", "play 1 -> 100",
                  "play 2 loop -> 101", "play 1 -> 102", "autoPause", "play 1 -> 103", "pause 103", "autoResume",
                  "stop 101", "volume 100 0.5", "volume 102 0.5", "volume 103 0.5", "stop 100", "stop 102", "stop 103")),
              "effects journal: " + SoundPool.testJournal);

        // A load that fails drops what waited for it; a preload loads once.
        SoundPool.testJournal.clear();
        EffectPlayer bad = new EffectPlayer();
        bad.play(a.getPath(), false);
        SoundPool.testLast.testCompleteLoads(1);
        check(bad.preload(a.getPath()) && bad.preload(b.getPath()) && bad.preload(b.getPath()),
              "preload of files that exist");
        bad.unload(b.getPath());
        check(SoundPool.testJournal.equals(List.of("load shoot.ogg -> 1", "load alarm.ogg -> 2", "unload 2")),
              "failed load, preload, unload: " + SoundPool.testJournal);
    }

    static void music(File dir) throws Exception {
        File track = new File(dir, "level.mp3");
        Files.write(track.toPath(), new byte[] {1});
        MediaPlayer.testJournal.clear();
        MusicPlayer m = new MusicPlayer();
        m.setVolume(0.8f);
        boolean played = m.play(track.getPath(), true);
        m.pause();
        boolean whilePaused = m.isPlaying();
        m.resume();
        boolean afterResume = m.isPlaying();
        boolean missing = m.play(new File(dir, "none.mp3").getPath(), false);
        check(played && !whilePaused && afterResume && !missing && !m.isPlaying(),
              "music: " + played + " " + whilePaused + " " + afterResume + " " + missing);
        m.stop();
        check(MediaPlayer.testJournal.equals(List.of("looping level.mp3 true", "volume level.mp3 0.8", "start level.mp3",
                  "pause level.mp3", "start level.mp3", "release level.mp3", "release ?")),
              "music journal: " + MediaPlayer.testJournal);
        check(MediaPlayer.testLive == 0, MediaPlayer.testLive + " players left unreleased");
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

    public static void main(String[] args) throws Exception {
        File dir = Files.createTempDirectory("ba-host").toFile();
        touches();
        keys();
        renderer();
        lifecycle();
        events();
        letterbox();
        effects(dir);
        music(dir);
        for (File f : dir.listFiles()) f.delete();
        dir.delete();
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
