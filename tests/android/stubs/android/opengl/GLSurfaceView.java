// Test double: queued GL-thread events run when the test says; pause and resume
// are recorded in the same journal, so their order against the events shows.
// The test plays the GL thread: it calls the renderer's surface and frame calls.
package android.opengl;

import android.content.Context;
import android.view.View;
import java.util.ArrayList;
import java.util.List;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

public class GLSurfaceView extends View {
    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);
        void onSurfaceChanged(GL10 gl, int width, int height);
        void onDrawFrame(GL10 gl);
    }

    public final List<Runnable> testQueue = new ArrayList<>();
    public final List<String> testJournal = new ArrayList<>();
    public Renderer testRenderer;

    public GLSurfaceView(Context context) { super(context); }
    public void setEGLContextClientVersion(int version) {}
    public void setPreserveEGLContextOnPause(boolean preserve) {}
    public void setRenderer(Renderer renderer) { testRenderer = renderer; }
    public void queueEvent(Runnable r) {
        testJournal.add("queued");
        testQueue.add(r);
    }
    public void onPause() { testJournal.add("view paused"); }
    public void onResume() { testJournal.add("view resumed"); }

    public void testRunQueue() {
        List<Runnable> now = new ArrayList<>(testQueue);
        testQueue.clear();
        for (Runnable r : now) r.run();
    }
}
