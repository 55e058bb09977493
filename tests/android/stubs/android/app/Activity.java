// Test double: the members of an activity the host overrides or calls.
package android.app;

import android.content.Context;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;

public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onPause() {}
    protected void onResume() {}
    protected void onDestroy() {}
    public boolean onKeyDown(int keyCode, KeyEvent event) { return false; }
    public void setContentView(View view) {}
    public AssetManager getAssets() { return new AssetManager(); }
    public PackageManager getPackageManager() { return new PackageManager(); }
    public String getPackageName() { return "com.lyt.game"; }
}
