// Built on Android, and on the desktop by the JNI tests, which compile this file
// themselves against a JDK's <jni.h>.
#include "engine/platform/android/android_bridge_jni.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/text/utf8.hpp"

namespace tv::jni {

namespace {

// Local references obtained during one read, deleted last-obtained first when the scope
// ends, whichever way it ends
class LocalRefs {
 public:
  explicit LocalRefs(JNIEnv* env) : env_(env) {}
  LocalRefs(const LocalRefs&) = delete;
  LocalRefs& operator=(const LocalRefs&) = delete;
  ~LocalRefs() {
    for (auto it = refs_.rbegin(); it != refs_.rend(); ++it) env_->DeleteLocalRef(*it);
  }

  template <class T>
  T Keep(T ref) {
    // A null reference is passed through without being recorded, so a call that may fail can be
    // wrapped directly and its result tested afterwards.
    if (ref) refs_.push_back(ref);
    return ref;
  }

 private:
  JNIEnv* env_;
  std::vector<jobject> refs_;
};

// Goes through UTF-16 and NewString because JNI's NewStringUTF expects modified UTF-8, which
// encodes characters above U+FFFF differently and ends at a zero byte. The result is a local
// reference the caller must release; it is null, with an exception pending, when Java cannot
// allocate it.
jstring NewUtf16String(JNIEnv* env, std::string_view utf8) {
  std::vector<jchar> units;
  // The byte count is enough room: even a four-byte sequence becomes only two units.
  units.reserve(utf8.size());
  // The loop has no increment because DecodeNext moves i past what it read.
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = text::DecodeNext(utf8, i);
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and
      // lower ten bits 0x200 give 0xDE00.
      cp -= 0x10000;
      units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<jchar>(cp));
    }
  }
  return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

// The string's characters as UTF-8; a lone surrogate becomes U+FFFD
std::string ToUtf8(JNIEnv* env, jstring s) {
  jsize length = env->GetStringLength(s);
  std::vector<jchar> units(static_cast<std::size_t>(length));
  // Copies into our own buffer, so there are no pinned characters to release.
  if (length > 0) env->GetStringRegion(s, 0, length, units.data());
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    // A high surrogate counts only with a low one right after it; otherwise it alone is replaced
    // and the next unit is decoded by itself.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // The reverse of the split above: 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    text::AppendUtf8(out, cp);
  }
  return out;
}

// A string-returning, argument-less method of the object; empty when it has none,
// returns null or throws (the exception is cleared)
std::string CallStringMethod(JNIEnv* env, jobject object, jclass cls, const char* name, bool* gotNull) {
  *gotNull = true;
  jmethodID method = env->GetMethodID(cls, name, "()Ljava/lang/String;");
  // A failed look-up leaves an exception pending, which must be cleared before the next JNI call.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  LocalRefs refs(env);
  auto result = static_cast<jstring>(refs.Keep(env->CallObjectMethodA(object, method, nullptr)));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  if (!result) return {};
  *gotNull = false;
  // The text is copied out before refs releases the Java string.
  return ToUtf8(env, result);
}

}  // namespace

std::string TakePendingException(JNIEnv* env, const char* step) {
  LocalRefs refs(env);
  jthrowable thrown = refs.Keep(env->ExceptionOccurred());
  // Cleared before the class and message are looked up, since those calls are illegal while it is
  // pending; the local reference keeps the throwable usable.
  env->ExceptionClear();
  std::string message;
  if (thrown) {
    jclass cls = refs.Keep(env->GetObjectClass(thrown));
    bool isNull = true;
    message = CallStringMethod(env, thrown, cls, "getMessage", &isNull);
    // Many exceptions carry no message; toString at least names the class.
    if (isNull || message.empty()) message = CallStringMethod(env, thrown, cls, "toString", &isNull);
  }
  // Also reached when nothing was pending, as when a call returned null without throwing.
  if (message.empty()) message = std::string("Java exception in ") + step;
  return message;
}

namespace {

AndroidBoolRead Failure(std::string message, bool fallback) {
  AndroidBoolRead r;
  r.value = fallback;
  r.failed = true;
  r.error = std::move(message);
  return r;
}

}  // namespace

AndroidBoolRead ReadSharedPreferencesBool(JNIEnv* env, jobject activity, std::string_view prefsName,
                                          std::string_view key, bool fallback) {
  if (!env) return Failure("no JNI environment", fallback);
  // No JNI call is legal while an exception is pending; one left by an earlier call is
  // reported rather than dropped
  if (env->ExceptionCheck()) return Failure(TakePendingException(env, "an earlier call"), fallback);
  if (!activity) return Failure("no host activity", fallback);

  // Declared before the first reference is obtained, so each return below releases whatever was
  // gathered so far.
  LocalRefs refs(env);

  jclass activityClass = refs.Keep(env->GetObjectClass(activity));
  jmethodID getSharedPreferences = env->GetMethodID(activityClass, "getSharedPreferences",
                                                    "(Ljava/lang/String;I)Landroid/content/SharedPreferences;");
  if (env->ExceptionCheck()) return Failure(TakePendingException(env, "GetMethodID"), fallback);

  jstring name = refs.Keep(NewUtf16String(env, prefsName));
  if (env->ExceptionCheck() || !name) return Failure(TakePendingException(env, "NewString"), fallback);

  // The union member filled must match the signature: l for the String, i for the int.
  jvalue prefsArgs[2];
  prefsArgs[0].l = name;
  prefsArgs[1].i = ModePrivate;
  jobject prefs = refs.Keep(env->CallObjectMethodA(activity, getSharedPreferences, prefsArgs));
  if (env->ExceptionCheck()) return Failure(TakePendingException(env, "getSharedPreferences"), fallback);
  if (!prefs) return Failure("getSharedPreferences returned null", fallback);

  jclass prefsClass = refs.Keep(env->GetObjectClass(prefs));
  jmethodID getBoolean = env->GetMethodID(prefsClass, "getBoolean", "(Ljava/lang/String;Z)Z");
  if (env->ExceptionCheck()) return Failure(TakePendingException(env, "GetMethodID"), fallback);

  jstring jkey = refs.Keep(NewUtf16String(env, key));
  if (env->ExceptionCheck() || !jkey) return Failure(TakePendingException(env, "NewString"), fallback);

  jvalue readArgs[2];
  readArgs[0].l = jkey;
  // Passed as Java's own default, so an absent key yields the fallback as an ordinary read, not a
  // failure.
  readArgs[1].z = fallback ? JNI_TRUE : JNI_FALSE;
  jboolean value = env->CallBooleanMethodA(prefs, getBoolean, readArgs);
  // Checked before value is used, because the result means nothing if the call threw, for example
  // when the key holds another type.
  if (env->ExceptionCheck()) return Failure(TakePendingException(env, "getBoolean"), fallback);

  AndroidBoolRead r;
  r.value = value == JNI_TRUE;
  return r;
}

}  // namespace tv::jni
