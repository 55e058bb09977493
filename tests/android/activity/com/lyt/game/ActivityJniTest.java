// The real activity and its Java host, against the Android doubles, driving the
// real game library on the desktop JVM (the test plays the GL thread): the
// assets copied and the game launched, music and effects through MediaPlayer
// and SoundPool, the activity re-created by the system while a game runs (the
// new one resumes it, on a larger surface whose taps land where drawn), and
// Yes on the title's exit question finishing the activity.
package com.lyt.game;

import android.media.MediaPlayer;
import android.media.SoundPool;
import android.opengl.GLSurfaceView;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.widget.FrameLayout;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

public final class ActivityJniTest {
    static int passed = 0, failed = 0;
    static final List<String> events = new ArrayList<>();

    static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    // One activity and its surface, with the test as its GL and UI threads.
    static final class Screen {
        final BubbleActivity activity = new BubbleActivity();
        GLSurfaceView view;

        Screen(String scene) {
            activity.testIntent.testExtras.put("scene", scene);
            activity.onCreate(null);
            view = (GLSurfaceView) ((FrameLayout) activity.testContent).testChild;
            activity.onResume();
        }

        void surface(int w, int h) {
            view.testRenderer.onSurfaceCreated(null, null);
            view.testRenderer.onSurfaceChanged(null, w, h);
            view.testRunQueue();
        }

        void frames(int n) {
            for (int i = 0; i < n; i++) {
                view.testRunQueue();
                view.testRenderer.onDrawFrame(null);
                // SoundPool's loads complete in the background on a device.
                if (SoundPool.testLast != null) SoundPool.testLast.testCompleteLoads(0);
                // The renderer reads the real clock: a frame is a frame's time.
                try {
                    Thread.sleep(16);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
        }

        void tap(float x, float y) {
            view.onTouchEvent(MotionEvent.testOf(MotionEvent.ACTION_DOWN, 0, 0, x, y));
            frames(2);
            view.onTouchEvent(MotionEvent.testOf(MotionEvent.ACTION_UP, 0, 0, x, y));
            frames(2);
        }

        void key(int code) {
            activity.onKeyDown(code, new KeyEvent(0));
            frames(1);
        }
    }

    static int shotsLeft(Path dump) throws Exception {
        if (!BubbleNative.writeState(dump.toString())) return -1;
        Matcher m = Pattern.compile("\"shotsLeft\"\\s*:\\s*(-?\\d+)").matcher(Files.readString(dump));
        return m.find() ? Integer.parseInt(m.group(1)) : -1;
    }

    static boolean journalHas(List<String> journal, String prefix) {
        for (String line : journal) if (line.startsWith(prefix)) return true;
        return false;
    }

    public static void main(String[] args) throws Exception {
        Path files = Path.of(System.getProperty("test.files"));
        Path dump = files.resolve("state.json");
        NativeEvents.setListener((code, text) -> {
            synchronized (events) {
                events.add(text);
            }
        });

        // First activity: the copy, the launch, music and a shot with its sound.
        Screen first = new Screen("game");
        first.surface(540, 960);
        check(Files.isRegularFile(files.resolve("assets/.copied")), "the assets were copied before the launch");
        first.frames(240);
        int before = shotsLeft(dump);
        check(before > 0, "a game runs: " + before);
        check(journalHas(MediaPlayer.testJournal, "start "), "the level music started: " + MediaPlayer.testJournal);
        first.tap(270f, 300f);
        first.frames(120);
        check(shotsLeft(dump) == before - 1, "a tap fires a shot");
        check(journalHas(SoundPool.testJournal, "play 1 -> "), "the shot's sound played: " + SoundPool.testJournal);

        // The system re-creates the activity (a configuration change it handles
        // by re-creating): the old one pauses and goes without ending the game.
        first.activity.onPause();
        first.frames(1);
        check(MediaPlayer.testJournal.get(MediaPlayer.testJournal.size() - 1).startsWith("pause "),
              "the music pauses with the activity: " + MediaPlayer.testJournal);
        first.activity.onDestroy();
        first.view.testRunQueue();
        int kept = shotsLeft(dump);
        check(kept == before - 1, "the game still runs after the old activity went: " + kept);

        // The new one: a new context at twice the size; play goes on, its taps
        // are in the new surface's pixels.
        Screen second = new Screen("game");
        second.surface(1080, 1920);
        second.frames(2);
        check(MediaPlayer.testJournal.get(MediaPlayer.testJournal.size() - 1).startsWith("start "),
              "the music resumes in the new activity: " + MediaPlayer.testJournal);
        second.tap(540f, 600f);
        second.frames(120);
        check(shotsLeft(dump) == before - 2, "the re-created activity plays on: " + shotsLeft(dump));
        // The pause button at (55, 920) in design points is at (110, 80) here.
        second.tap(110f, 80f);
        second.frames(60);
        synchronized (events) {
            check(events.contains("GamePause"), "a tap on the scaled pause button pauses: " + events);
        }

        // The player leaves: the activity finishes, which ends the game.
        second.activity.finish();
        second.activity.onPause();
        second.activity.onDestroy();
        second.view.testRunQueue();
        check(!BubbleNative.writeState(dump.toString()), "a finishing activity ends the game");

        // The title's exit question: Yes finishes the activity (no frozen screen).
        Screen title = new Screen("title");
        title.surface(540, 960);
        title.frames(120);
        // The day's reward board may come first; its back button closes it.
        title.tap(460f, 890f);
        title.frames(90);
        title.key(KeyEvent.KEYCODE_BACK);
        title.frames(60);
        title.tap(331f, 960f - 495f);
        title.frames(30);
        title.activity.testRunUiQueue();
        check(title.activity.testFinished, "Yes on the exit question finishes the activity");
        title.activity.onPause();
        title.activity.onDestroy();
        // The GL thread may stop before the queued end runs; the process lives
        // on, and the app opened again starts a new game instead of ending at once.
        Screen again = new Screen("game");
        again.surface(540, 960);
        again.frames(240);
        again.activity.testRunUiQueue();
        check(!again.activity.testFinished && shotsLeft(dump) > 0, "the app opened again plays: " + shotsLeft(dump));
        again.activity.finish();
        again.activity.onPause();
        again.activity.onDestroy();
        again.view.testRunQueue();
        check(MediaPlayer.testLive == 0, MediaPlayer.testLive + " music players left unreleased");

        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
