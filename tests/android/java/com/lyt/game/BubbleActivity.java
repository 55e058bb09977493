// Test double of the host activity: the one static method the game calls,
// recording every event it receives in order.
package com.lyt.game;

import java.util.ArrayList;
import java.util.List;

public final class BubbleActivity {
    public static final List<String> events = new ArrayList<>();
    public static final List<Integer> codes = new ArrayList<>();

    public static void onNativeEvent(int code, String text) {
        synchronized (events) {
            codes.add(code);
            events.add(text);
        }
    }
}
