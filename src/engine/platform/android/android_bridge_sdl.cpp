// The bridge on Android: SDL runs the game inside its activity and hands out that
// activity and the thread's JNIEnv; the read itself is the JNI reader's.
#include <SDL2/SDL_system.h>

#include "engine/platform/android/android_bridge_jni.hpp"
#include "engine/platform/android_bridge.hpp"

namespace tv {

namespace {

class SdlAndroidBridge final : public AndroidBridge {
 public:
  bool hasHost() const override { return true; }

  AndroidBoolRead ReadSharedPreferencesBool(std::string_view prefsName, std::string_view key,
                                            bool fallback) override {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) {
      AndroidBoolRead r;
      r.value = fallback;
      r.failed = true;
      r.error = "no JNI environment on this thread";
      return r;
    }
    // A local reference of ours (SDL obtains it through a static Java call); the reader
    // releases its own references first, this one is the first obtained and goes last
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (env->ExceptionCheck()) {
      AndroidBoolRead r;
      r.value = fallback;
      r.failed = true;
      r.error = jni::TakePendingException(env, "getting the activity");
      if (activity) env->DeleteLocalRef(activity);
      return r;
    }
    AndroidBoolRead r = jni::ReadSharedPreferencesBool(env, activity, prefsName, key, fallback);
    if (activity) env->DeleteLocalRef(activity);
    return r;
  }
};

}  // namespace

std::unique_ptr<AndroidBridge> CreatePlatformAndroidBridge() { return std::make_unique<SdlAndroidBridge>(); }

}  // namespace tv
