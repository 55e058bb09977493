// Test double.
package javax.microedition.khronos.egl;

public interface EGLConfig {}
