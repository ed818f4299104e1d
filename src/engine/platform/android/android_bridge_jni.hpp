// The JNI side of the Android bridge: reads a boolean from an activity's private shared
// preferences through a JNIEnv. It only needs <jni.h>, so the same code builds against
// the NDK on Android and against a desktop JDK, where tests drive it in a real JVM.
//
//   JNIEnv* env = ...;  jobject activity = ...;         // a local or global reference
//   tv::AndroidBoolRead r = tv::jni::ReadSharedPreferencesBool(env, activity, "Prefs", "key", false);
//
// Invariants:
// - Calls, in this order: GetObjectClass(activity), getSharedPreferences(name, 0) on
//   the activity, GetObjectClass(preferences), getBoolean(key, fallback) on them.
// - Every local reference the read obtains is deleted before it returns, the last
//   obtained first, on success and on every failure path alike. The activity passed in
//   stays the caller's.
// - A pending Java exception after any step is cleared and becomes the failure message
//   (the exception's getMessage(), or its toString() when that is null); no exception is
//   left pending on return. One already pending on entry fails the read the same way.
// - Texts cross the boundary as UTF-16 (NewString / GetStringRegion), not as modified
//   UTF-8, so characters beyond U+FFFF survive both ways.
#pragma once

#include <jni.h>

#include <string_view>

#include "engine/platform/android_bridge.hpp"

namespace tv::jni {

// Android's Context.MODE_PRIVATE
inline constexpr jint ModePrivate = 0;

// Clears the pending exception and gives its message (getMessage(), else toString(),
// else "Java exception in " + step); the references it needs are released again
std::string TakePendingException(JNIEnv* env, const char* step);

AndroidBoolRead ReadSharedPreferencesBool(JNIEnv* env, jobject activity, std::string_view prefsName,
                                          std::string_view key, bool fallback);

}  // namespace tv::jni
