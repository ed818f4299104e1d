// The Android bridge: what the game may ask of the Android host application around it.
// Today that is one thing, a boolean from the host activity's private shared preferences.
//
//   tv::AndroidBoolRead r = engine.android->ReadSharedPreferencesBool("Prefs", "key", false);
//   if (r.failed) engine.log.Warning("...: " + r.error);
//   else if (r.value) ...
//
// Invariants:
// - A read never throws. A failure (no activity, a Java exception, a missing method) is
//   reported as `failed` with a non-empty message, and `value` is then the fallback.
// - Where there is no host at all (desktop builds, tests) the answer is the fallback
//   without a failure: there is nothing to warn about. Engine::android may also be null,
//   which means the same.
// - Called on the main thread only; the call is synchronous.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tv {

struct AndroidBoolRead {
  bool value = false;
  bool failed = false;
  std::string error;  // when failed: what went wrong, never empty
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  // Whether an Android host activity can be reached at all
  virtual bool hasHost() const = 0;
  // getSharedPreferences(prefsName, MODE_PRIVATE).getBoolean(key, fallback) on the
  // current host activity
  virtual AndroidBoolRead ReadSharedPreferencesBool(std::string_view prefsName, std::string_view key,
                                                    bool fallback) = 0;
};

// The bridge of this build: through JNI to the activity that SDL runs in on Android, a
// bridge without a host everywhere else
std::unique_ptr<AndroidBridge> CreatePlatformAndroidBridge();

}  // namespace tv
