// Test double: the context the host's views are made with; its files
// directory is the one named by "test.files" (else the temporary directory).
package android.content;

import java.io.File;

public class Context {
    public File getFilesDir() { return new File(System.getProperty("test.files", System.getProperty("java.io.tmpdir"))); }
}
