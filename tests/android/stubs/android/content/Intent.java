// Test double: the launching intent's extras.
package android.content;

import java.util.HashMap;
import java.util.Map;

public class Intent {
    public final Map<String, Object> testExtras = new HashMap<>();

    public String getStringExtra(String name) {
        Object v = testExtras.get(name);
        return v instanceof String ? (String) v : null;
    }

    public int getIntExtra(String name, int fallback) {
        Object v = testExtras.get(name);
        return v instanceof Integer ? (Integer) v : fallback;
    }
}
