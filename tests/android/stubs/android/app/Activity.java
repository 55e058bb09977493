// Test double: the members of an activity the host overrides or calls. Work
// posted to the UI thread runs when the test says; finish() is recorded.
package android.app;

import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;
import java.util.ArrayList;
import java.util.List;

public class Activity extends Context {
    public final List<Runnable> testUiQueue = new ArrayList<>();
    public View testContent;
    public boolean testFinished = false;
    public Intent testIntent = new Intent();

    protected void onCreate(Bundle savedInstanceState) {}
    protected void onPause() {}
    protected void onResume() {}
    protected void onDestroy() {}
    public boolean onKeyDown(int keyCode, KeyEvent event) { return false; }
    public void setContentView(View view) { testContent = view; }
    public AssetManager getAssets() { return new AssetManager(); }
    public PackageManager getPackageManager() { return new PackageManager(); }
    public String getPackageName() { return "com.lyt.game"; }
    public Intent getIntent() { return testIntent; }
    public void runOnUiThread(Runnable r) { testUiQueue.add(r); }
    public void finish() { testFinished = true; }
    public boolean isFinishing() { return testFinished; }

    public void testRunUiQueue() {
        List<Runnable> now = new ArrayList<>(testUiQueue);
        testUiQueue.clear();
        for (Runnable r : now) r.run();
    }
}
