// Drives the game through its JNI library on a desktop JVM: the launch, frames,
// a real shot by touch, back, pause/resume and the re-created surface, checking
// the events the activity receives and their order.
package com.lyt.game;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

public final class JniHostTest {
    static final int W = 540, H = 960;  // the surface: the design size, so pixels are design points
    static int passed = 0, failed = 0;

    static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    static void frames(int n) {
        for (int i = 0; i < n; i++) BubbleNative.frame(1f / 60f);
    }

    static void tap(float x, float y, int id) {
        BubbleNative.touch(BubbleNative.TOUCH_DOWN, id, x, y);
        frames(1);
        BubbleNative.touch(BubbleNative.TOUCH_UP, id, x, y);
    }

    static List<String> events() {
        synchronized (BubbleActivity.events) {
            return List.copyOf(BubbleActivity.events);
        }
    }

    static int shotsLeft(Path dump) throws Exception {
        if (!BubbleNative.writeState(dump.toString())) return -1;
        Matcher m = Pattern.compile("\"shotsLeft\"\\s*:\\s*(-?\\d+)").matcher(Files.readString(dump));
        return m.find() ? Integer.parseInt(m.group(1)) : -1;
    }

    public static void main(String[] args) throws Exception {
        String assets = args[0];
        Path data = Files.createTempDirectory("ba-jni");
        Path dump = data.resolve("state.json");
        BubbleNative.load();

        // Frames and touches before the surface exists are dropped, not a crash.
        BubbleNative.frame(1f / 60f);
        BubbleNative.touch(BubbleNative.TOUCH_DOWN, 0, 10f, 10f);
        check(events().isEmpty(), "nothing sent before init: " + events());

        BubbleNative.configure(assets, data.toString(), "game", 1, 1);
        BubbleNative.init(W, H);
        frames(2);
        check(events().equals(List.of("Game")), "the launch reports the gameplay scene: " + events());
        check(BubbleActivity.codes.equals(List.of(4)), "Game is event 4: " + BubbleActivity.codes);

        // The ready and go signs take about 2.7 s; then one shot straight up
        // (pointer id 1, from a second finger's slot) leaves one shot fewer.
        frames(240);
        int before = shotsLeft(dump);
        check(before > 0, "a game runs with shots left: " + before);
        tap(270f, 300f, 1);
        frames(180);
        int after = shotsLeft(dump);
        check(after == before - 1, "a tap fires one shot: " + before + " -> " + after);

        // The life cycle: the clock stands still in the background and nothing
        // of the game's flow is sent for it.
        BubbleNative.pause();
        frames(30);
        BubbleNative.resume();
        frames(2);
        check(events().equals(List.of("Game")), "pause/resume send no screen event: " + events());

        // Back opens the pause dialog; its Continue button (design 270, 510: once
        // it has slid in) resumes play.
        BubbleNative.key(BubbleNative.KEY_BACK);
        frames(60);
        check(events().equals(List.of("Game", "GamePause")), "back pauses: " + events());
        tap(270f, H - 510f, 0);
        frames(2);
        check(events().equals(List.of("Game", "GamePause", "GameResume")), "continue resumes: " + events());

        // A re-created surface keeps the running scene: play goes on, one more shot.
        BubbleNative.init(W, H);
        frames(2);
        int beforeSecond = shotsLeft(dump);
        tap(300f, 300f, 0);
        frames(180);
        check(shotsLeft(dump) == beforeSecond - 1, "after the surface came back a tap still fires");
        check(events().equals(List.of("Game", "GamePause", "GameResume")), "no new screen on a new surface: " + events());

        // Menu does nothing here; back twice leaves for the level selection.
        BubbleNative.key(BubbleNative.KEY_MENU);
        BubbleNative.key(BubbleNative.KEY_BACK);
        frames(60);
        BubbleNative.key(BubbleNative.KEY_BACK);
        frames(120);
        check(events().equals(List.of("Game", "GamePause", "GameResume", "GamePause", "Level")),
              "back twice leaves for the level selection: " + events());
        check(!BubbleNative.writeState(dump.toString()), "no game state once the game has gone");

        BubbleNative.shutdown();
        // After shutdown the calls are dropped (a crash here ends the run).
        BubbleNative.frame(1f / 60f);
        BubbleNative.key(BubbleNative.KEY_BACK);

        try (var files = Files.list(data)) {
            for (Path f : (Iterable<Path>) files::iterator) Files.deleteIfExists(f);
        }
        Files.deleteIfExists(data);
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
