// The game's events as the activity receives them: named, logged and handed to
// a listener (the activity's screen tracking), on the GL thread that sent them.
package com.lyt.game;

import android.util.Log;

public final class NativeEvents {
    static final String TAG = "BubbleArk";
    private static final String[] NAMES = {"Logo", "start", "Room", "Level", "Game", "GamePause", "GameResume"};

    public interface Listener {
        void onEvent(int code, String text);
    }

    private static volatile Listener listener;

    private NativeEvents() {}

    public static void setListener(Listener l) { listener = l; }

    // The game never waits for an answer: a listener that throws is logged, not passed on.
    public static void dispatch(int code, String text) {
        if (code < 0 || code >= NAMES.length) {
            Log.w(TAG, "native event " + code + " (" + text + ") unknown");
        } else {
            Log.i(TAG, "native event " + code + " " + text);
        }
        Listener l = listener;
        if (l == null) return;
        try {
            l.onEvent(code, text);
        } catch (RuntimeException e) {
            Log.e(TAG, "native event listener failed: " + e);
        }
    }

    // The name the game gives a code, or null for a code it does not send.
    public static String nameOf(int code) { return code >= 0 && code < NAMES.length ? NAMES[code] : null; }
}
