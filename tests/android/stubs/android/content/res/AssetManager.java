// Test double: the packaged asset tree, read from the directory named by the
// system property "test.assets" (empty when it is not set).
package android.content.res;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Arrays;

public class AssetManager {
    private static File root() {
        String dir = System.getProperty("test.assets");
        return dir == null ? null : new File(dir);
    }

    public String[] list(String path) throws IOException {
        File root = root();
        String[] names = root == null ? null : new File(root, path).list();
        if (names == null) return new String[0];
        Arrays.sort(names);
        return names;
    }

    public InputStream open(String path) throws IOException {
        File root = root();
        if (root == null || !new File(root, path).isFile()) throw new IOException("no asset " + path);
        return new FileInputStream(new File(root, path));
    }
}
