// Test double: package facts.
package android.content.pm;

public class PackageInfo {
    public long lastUpdateTime = 0;
}
