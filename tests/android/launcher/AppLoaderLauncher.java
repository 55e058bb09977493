// Runs a test's main in a class loader of its own, apart from the system class
// path, as an Android app's classes live apart from the system's.
import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

public final class AppLoaderLauncher {
    public static void main(String[] args) throws Exception {
        URL[] path = {new File(args[0]).toURI().toURL()};
        try (URLClassLoader app = new URLClassLoader(path, ClassLoader.getPlatformClassLoader())) {
            Class<?> main = Class.forName(args[1], true, app);
            main.getMethod("main", String[].class).invoke(null, (Object) new String[0]);
        }
    }
}
