// Test double: saved instance state (unused by the host).
package android.os;

public class Bundle {}
