// Stand-in for the one method of Android's SharedPreferences that the bridge calls; the
// package and name match so that the bridge's method signatures resolve unchanged.
package android.content;

public interface SharedPreferences {
  boolean getBoolean(String key, boolean defValue);
}
