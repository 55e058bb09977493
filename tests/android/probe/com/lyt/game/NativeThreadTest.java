// Events sent from a native thread reach the activity, whose class only the
// app's own class loader knows (as on Android, where a lookup by name on such a
// thread sees the system's classes alone): the class cached at load is used.
package com.lyt.game;

import java.util.List;

public final class NativeThreadTest {
    public static void main(String[] args) {
        int passed = 0, failed = 0;
        boolean hidden;
        try {
            Class.forName("com.lyt.game.BubbleActivity", false, ClassLoader.getSystemClassLoader());
            hidden = false;
        } catch (ClassNotFoundException e) {
            hidden = true;
        }
        if (hidden) passed++; else { failed++; System.out.println("FAILED: the activity class is on the system class path"); }

        boolean delivered = SinkProbe.sendTwiceFromNativeThread(3, "Level");
        List<String> got;
        synchronized (BubbleActivity.events) {
            got = List.copyOf(BubbleActivity.events);
        }
        if (delivered && got.equals(List.of("Level", "Level")) && BubbleActivity.codes.equals(List.of(3, 3))) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: events from a native thread: delivered=" + delivered + " " + got);
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
