// Test entry into the probe library (tests/android/SinkProbe.cpp).
package com.lyt.game;

public final class SinkProbe {
    static {
        System.loadLibrary("jnisinkprobe");
    }
    private SinkProbe() {}
    public static native boolean sendTwiceFromNativeThread(int code, String text);
}
