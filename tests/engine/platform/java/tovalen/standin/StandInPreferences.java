// Shared preferences held in a map, recording the last read; optionally throwing.
package tovalen.standin;

import android.content.SharedPreferences;
import java.util.HashMap;
import java.util.Map;

public final class StandInPreferences implements SharedPreferences {
  public final Map<String, Boolean> values = new HashMap<>();
  public String throwOnRead;  // message of the exception getBoolean throws, or null
  public boolean throwOnReadWithoutMessage;
  public String lastKey;
  public boolean lastDefault;
  public int reads;

  @Override
  public boolean getBoolean(String key, boolean defValue) {
    reads++;
    lastKey = key;
    lastDefault = defValue;
    if (throwOnReadWithoutMessage) throw new IllegalStateException();
    if (throwOnRead != null) throw new IllegalStateException(throwOnRead);
    Boolean v = values.get(key);
    return v != null ? v : defValue;
  }
}
