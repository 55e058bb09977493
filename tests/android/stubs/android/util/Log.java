// Test double: log lines kept for the tests to read.
package android.util;

import java.util.ArrayList;
import java.util.List;

public final class Log {
    public static final List<String> testLines = new ArrayList<>();
    private Log() {}
    public static int i(String tag, String msg) { return add("I", tag, msg); }
    public static int w(String tag, String msg) { return add("W", tag, msg); }
    public static int e(String tag, String msg) { return add("E", tag, msg); }
    private static int add(String level, String tag, String msg) {
        testLines.add(level + "/" + tag + ": " + msg);
        return 0;
    }
}
