// An activity as far as the bridge sees one: getSharedPreferences(String, int), as
// Android's Context declares it. Unknown names give empty preferences, as on Android.
package tovalen.standin;

import android.content.SharedPreferences;
import java.util.HashMap;
import java.util.Map;

public final class StandInActivity {
  public final Map<String, StandInPreferences> files = new HashMap<>();
  public String throwOnOpen;  // message of the exception getSharedPreferences throws, or null
  public boolean returnNull;
  public String lastName;
  public int lastMode = -1;
  public int opens;

  public SharedPreferences getSharedPreferences(String name, int mode) {
    opens++;
    lastName = name;
    lastMode = mode;
    if (throwOnOpen != null) throw new UnsupportedOperationException(throwOnOpen);
    if (returnNull) return null;
    StandInPreferences p = files.get(name);
    if (p == null) {
      p = new StandInPreferences();
      files.put(name, p);
    }
    return p;
  }

  // The one file and key the test cares about: "true", "false", or null for no entry
  public static StandInActivity with(String file, String key, String value) {
    StandInActivity a = new StandInActivity();
    StandInPreferences p = new StandInPreferences();
    if (value != null) p.values.put(key, Boolean.parseBoolean(value));
    a.files.put(file, p);
    return a;
  }

  public StandInPreferences file(String name) {
    return files.get(name);
  }
}
