// Test double: the context the host's views are made with.
package android.content;

import java.io.File;

public class Context {
    public File getFilesDir() { return new File(System.getProperty("java.io.tmpdir")); }
}
