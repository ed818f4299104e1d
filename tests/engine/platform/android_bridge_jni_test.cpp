// The JNI reader of the Android bridge, run in-process against a real JVM with Java
// stand-ins for the activity and its shared preferences (tests/engine/platform/java).
// Every case runs twice: on the JVM's own JNIEnv, and on a recording JNIEnv whose
// functions forward to it and log each call, so that the call order and the release of
// every local reference (last obtained first) are checked on the same code.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/android/android_bridge_jni.hpp"

namespace {

// One JVM for the process (a process can create only one); -Xcheck:jni makes the JVM
// abort on misuse such as a call with an exception pending or a stale reference
JNIEnv* Jvm() {
  static JNIEnv* env = [] {
    std::string classPath = std::string("-Djava.class.path=") + TOVALEN_JAVA_STANDIN_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-Xint"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* created = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
    return created;
  }();
  return env;
}

// A recording JNIEnv: the functions the reader may use, each forwarding to the real
// environment. Every other slot is null, so a call the reader is not expected to make
// fails loudly instead of reaching the JVM with a foreign environment pointer.
struct Recorder {
  JNIEnv* real = nullptr;
  std::vector<std::string> calls;  // in order, ExceptionCheck left out
  std::vector<jobject> live;       // local references obtained and not yet deleted
  std::vector<std::string> faults;
  int obtained = 0;

  void Obtained(const char* call, jobject ref) {
    calls.emplace_back(call);
    if (!ref) return;
    live.push_back(ref);
    ++obtained;
  }
  void Deleted(jobject ref) {
    calls.emplace_back("DeleteLocalRef");
    if (live.empty()) {
      faults.push_back("DeleteLocalRef of a reference the reader did not obtain");
    } else if (live.back() != ref) {
      faults.push_back("DeleteLocalRef out of order (not the last obtained live reference)");
      std::erase(live, ref);
    } else {
      live.pop_back();
    }
  }
};

struct RecordingEnv {
  JNIEnv_ env;  // first: a JNIEnv* to this object is a pointer to the whole
  Recorder* recorder;
};

Recorder& R(JNIEnv* e) { return *reinterpret_cast<RecordingEnv*>(e)->recorder; }
JNIEnv* Real(JNIEnv* e) { return R(e).real; }

const JNINativeInterface_* RecordingTable() {
  static const JNINativeInterface_ table = [] {
    JNINativeInterface_ t{};
    t.GetObjectClass = [](JNIEnv* e, jobject o) -> jclass {
      jclass c = Real(e)->GetObjectClass(o);
      R(e).Obtained("GetObjectClass", c);
      return c;
    };
    t.GetMethodID = [](JNIEnv* e, jclass c, const char* name, const char* sig) -> jmethodID {
      R(e).calls.push_back(std::string("GetMethodID ") + name + " " + sig);
      return Real(e)->GetMethodID(c, name, sig);
    };
    t.NewString = [](JNIEnv* e, const jchar* chars, jsize n) -> jstring {
      jstring s = Real(e)->NewString(chars, n);
      R(e).Obtained("NewString", s);
      return s;
    };
    t.CallObjectMethodA = [](JNIEnv* e, jobject o, jmethodID m, const jvalue* a) -> jobject {
      jobject r = Real(e)->CallObjectMethodA(o, m, a);
      R(e).Obtained("CallObjectMethodA", r);
      return r;
    };
    t.CallBooleanMethodA = [](JNIEnv* e, jobject o, jmethodID m, const jvalue* a) -> jboolean {
      R(e).calls.emplace_back("CallBooleanMethodA");
      return Real(e)->CallBooleanMethodA(o, m, a);
    };
    t.ExceptionCheck = [](JNIEnv* e) -> jboolean { return Real(e)->ExceptionCheck(); };
    t.ExceptionOccurred = [](JNIEnv* e) -> jthrowable {
      jthrowable x = Real(e)->ExceptionOccurred();
      R(e).Obtained("ExceptionOccurred", x);
      return x;
    };
    t.ExceptionClear = [](JNIEnv* e) {
      R(e).calls.emplace_back("ExceptionClear");
      Real(e)->ExceptionClear();
    };
    t.DeleteLocalRef = [](JNIEnv* e, jobject o) {
      R(e).Deleted(o);
      Real(e)->DeleteLocalRef(o);
    };
    t.GetStringLength = [](JNIEnv* e, jstring s) -> jsize { return Real(e)->GetStringLength(s); };
    t.GetStringRegion = [](JNIEnv* e, jstring s, jsize start, jsize n, jchar* out) {
      Real(e)->GetStringRegion(s, start, n, out);
    };
    return t;
  }();
  return &table;
}

// Stand-ins are made and inspected through the real environment, outside the recording.
// Every call is followed by an exception check (which -Xcheck:jni insists on).
class StandIns {
 public:
  explicit StandIns(JNIEnv* env) : env_(env) {
    activityClass_ = C(env_->FindClass("tovalen/standin/StandInActivity"));
    prefsClass_ = C(env_->FindClass("tovalen/standin/StandInPreferences"));
  }
  bool ok() const { return activityClass_ && prefsClass_; }

  jstring Str(std::u16string_view s) {
    return C(env_->NewString(reinterpret_cast<const jchar*>(s.data()), static_cast<jsize>(s.size())));
  }
  // An activity with one preferences file; value u"true", u"false" or empty (no entry)
  jobject Activity(std::u16string_view file, std::u16string_view key, std::u16string_view value) {
    jmethodID with = C(env_->GetStaticMethodID(activityClass_, "with",
                                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
                                               "Ltovalen/standin/StandInActivity;"));
    jstring v = value.empty() ? nullptr : Str(value);
    return C(env_->CallStaticObjectMethod(activityClass_, with, Str(file), Str(key), v));
  }
  jobject Prefs(jobject activity, std::u16string_view file) {
    jmethodID m = C(env_->GetMethodID(activityClass_, "file", "(Ljava/lang/String;)Ltovalen/standin/StandInPreferences;"));
    return C(env_->CallObjectMethod(activity, m, Str(file)));
  }
  void SetString(jobject o, const char* field, std::u16string_view value) {
    jfieldID f = Field(o, field, "Ljava/lang/String;");
    jstring s = Str(value);
    env_->SetObjectField(o, f, s);
  }
  void SetBool(jobject o, const char* field, bool value) {
    env_->SetBooleanField(o, Field(o, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
  }
  std::u16string GetString(jobject o, const char* field) {
    auto s = static_cast<jstring>(C(env_->GetObjectField(o, Field(o, field, "Ljava/lang/String;"))));
    if (!s) return u"<null>";
    std::u16string out(static_cast<std::size_t>(env_->GetStringLength(s)), u'\0');
    env_->GetStringRegion(s, 0, static_cast<jsize>(out.size()), reinterpret_cast<jchar*>(out.data()));
    C(0);
    return out;
  }
  int GetInt(jobject o, const char* field) { return C(env_->GetIntField(o, Field(o, field, "I"))); }
  bool GetBool(jobject o, const char* field) { return C(env_->GetBooleanField(o, Field(o, field, "Z"))) == JNI_TRUE; }

 private:
  template <class T>
  T C(T value) {
    if (env_->ExceptionCheck()) {
      env_->ExceptionDescribe();
      env_->ExceptionClear();
      ADD_FAILURE() << "a stand-in call threw";
    }
    return value;
  }
  jfieldID Field(jobject o, const char* name, const char* sig) {
    jclass c = C(env_->GetObjectClass(o));
    return C(env_->GetFieldID(c, name, sig));
  }

  JNIEnv* env_;
  jclass activityClass_;
  jclass prefsClass_;
};

class AndroidBridgeJni : public ::testing::Test {
 protected:
  void SetUp() override {
    env = Jvm();
    ASSERT_NE(env, nullptr) << "the JVM could not be created";
    // Every case's references live in one frame, popped in TearDown
    ASSERT_EQ(env->PushLocalFrame(64), JNI_OK);
    standIns = std::make_unique<StandIns>(env);
    ASSERT_TRUE(standIns->ok()) << "stand-in classes not found under " << TOVALEN_JAVA_STANDIN_CLASSES;
  }
  void TearDown() override {
    if (env) {
      EXPECT_FALSE(env->ExceptionCheck()) << "an exception was left pending";
      env->ExceptionClear();
      env->PopLocalFrame(nullptr);
    }
  }

  // Runs the reader through the recording environment and checks its reference stack
  tv::AndroidBoolRead ReadRecorded(jobject activity, const std::string& file, const std::string& key,
                                   bool fallback, Recorder& recorder) {
    recorder.real = env;
    RecordingEnv recording{JNIEnv_{RecordingTable()}, &recorder};
    tv::AndroidBoolRead r =
        tv::jni::ReadSharedPreferencesBool(&recording.env, activity, file, key, fallback);
    EXPECT_TRUE(recorder.faults.empty()) << recorder.faults.front();
    EXPECT_TRUE(recorder.live.empty()) << recorder.live.size() << " local reference(s) not deleted";
    EXPECT_FALSE(env->ExceptionCheck()) << "the reader left an exception pending";
    return r;
  }

  // The stand-ins' own references of one round, released with it
  struct Round {
    explicit Round(JNIEnv* e) : env(e) { env->PushLocalFrame(32); }
    ~Round() { env->PopLocalFrame(nullptr); }
    JNIEnv* env;
  };

  JNIEnv* env = nullptr;
  std::unique_ptr<StandIns> standIns;
};

constexpr char16_t File16[] = u"Host_Prefs";
constexpr char16_t Key16[] = u"accepted_v1";
constexpr const char* File = "Host_Prefs";
constexpr const char* Key = "accepted_v1";

TEST_F(AndroidBridgeJni, ReadsTheStoredBooleanOrTheFallbackForAMissingKey) {
  struct Case {
    const char16_t* stored;  // empty: no entry under the key
    bool fallback;
    bool expected;
  };
  const Case cases[] = {
      {u"true", false, true}, {u"false", false, false}, {u"false", true, false}, {u"", false, false}, {u"", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stored " << ::testing::PrintToString(std::u16string(c.stored))
                                      << ", fallback " << c.fallback);
    for (bool recorded : {false, true}) {
      Round round(env);
      jobject activity = standIns->Activity(File16, Key16, c.stored);
      Recorder recorder;
      tv::AndroidBoolRead r = recorded ? ReadRecorded(activity, File, Key, c.fallback, recorder)
                                       : tv::jni::ReadSharedPreferencesBool(env, activity, File, Key, c.fallback);
      EXPECT_FALSE(r.failed) << r.error;
      EXPECT_EQ(r.value, c.expected);
      EXPECT_EQ(standIns->GetString(activity, "lastName"), File16);
      EXPECT_EQ(standIns->GetInt(activity, "lastMode"), 0) << "private mode";
      EXPECT_EQ(standIns->GetInt(activity, "opens"), 1);
      jobject prefs = standIns->Prefs(activity, File16);
      EXPECT_EQ(standIns->GetString(prefs, "lastKey"), Key16);
      EXPECT_EQ(standIns->GetBool(prefs, "lastDefault"), c.fallback);
      EXPECT_EQ(standIns->GetInt(prefs, "reads"), 1);
    }
  }
}

TEST_F(AndroidBridgeJni, CallsInOrderAndDeletesEveryReferenceLastObtainedFirst) {
  jobject activity = standIns->Activity(File16, Key16, u"true");
  Recorder recorder;
  tv::AndroidBoolRead r = ReadRecorded(activity, File, Key, false, recorder);
  EXPECT_TRUE(r.value);
  const std::vector<std::string> expected = {
      "GetObjectClass",
      "GetMethodID getSharedPreferences (Ljava/lang/String;I)Landroid/content/SharedPreferences;",
      "NewString",
      "CallObjectMethodA",
      "GetObjectClass",
      "GetMethodID getBoolean (Ljava/lang/String;Z)Z",
      "NewString",
      "CallBooleanMethodA",
      "DeleteLocalRef",
      "DeleteLocalRef",
      "DeleteLocalRef",
      "DeleteLocalRef",
      "DeleteLocalRef",
  };
  EXPECT_EQ(recorder.calls, expected);
  EXPECT_EQ(recorder.obtained, 5);
}

TEST_F(AndroidBridgeJni, TextsBeyondTheBasicPlaneCrossAsUtf16) {
  // U+1F600 is a surrogate pair in UTF-16 and four bytes in UTF-8 (six in modified UTF-8)
  const std::u16string file16 = u"偏好_\U0001F600";
  jobject activity = standIns->Activity(file16, Key16, u"true");
  Recorder recorder;
  tv::AndroidBoolRead r = ReadRecorded(activity, "偏好_\U0001F600", Key, false, recorder);
  EXPECT_FALSE(r.failed) << r.error;
  EXPECT_TRUE(r.value) << "the file name must reach Java unchanged to find the entry";
  EXPECT_EQ(standIns->GetString(activity, "lastName"), file16);

  // A Java message with a supplementary character and a lone surrogate comes back as UTF-8
  activity = standIns->Activity(File16, Key16, u"true");
  standIns->SetString(activity, "throwOnOpen", u"坏\U0001F600\xD800!");
  r = ReadRecorded(activity, File, Key, false, recorder);
  EXPECT_EQ(r.error, "坏\U0001F600\uFFFD!");
}

TEST_F(AndroidBridgeJni, JavaExceptionsBecomeTheFailureMessageAndAreCleared) {
  struct Case {
    const char* name;
    std::function<void(StandIns&, jobject activity)> arrange;
    std::string message;
  };
  const Case cases[] = {
      {"getSharedPreferences throws",
       [](StandIns& s, jobject a) { s.SetString(a, "throwOnOpen", u"no preferences here"); }, "no preferences here"},
      {"getBoolean throws",
       [](StandIns& s, jobject a) { s.SetString(s.Prefs(a, File16), "throwOnRead", u"store is locked"); },
       "store is locked"},
      {"an exception without a message",
       [](StandIns& s, jobject a) { s.SetBool(s.Prefs(a, File16), "throwOnReadWithoutMessage", true); },
       "java.lang.IllegalStateException"},
      {"getSharedPreferences returns null", [](StandIns& s, jobject a) { s.SetBool(a, "returnNull", true); },
       "getSharedPreferences returned null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool fallback : {false, true}) {
      Round round(env);
      jobject activity = standIns->Activity(File16, Key16, fallback ? u"false" : u"true");
      c.arrange(*standIns, activity);
      Recorder recorder;
      tv::AndroidBoolRead r = ReadRecorded(activity, File, Key, fallback, recorder);
      EXPECT_TRUE(r.failed);
      EXPECT_EQ(r.error, c.message);
      EXPECT_EQ(r.value, fallback) << "a failed read answers the fallback";
    }
  }
}

TEST_F(AndroidBridgeJni, AnObjectThatIsNoActivityFailsWithTheMissingMethod) {
  jobject notAnActivity = env->NewStringUTF("just a string");
  Recorder recorder;
  tv::AndroidBoolRead r = ReadRecorded(notAnActivity, File, Key, false, recorder);
  EXPECT_TRUE(r.failed);
  EXPECT_NE(r.error.find("getSharedPreferences"), std::string::npos) << r.error;
  EXPECT_FALSE(r.value);
}

TEST_F(AndroidBridgeJni, NoActivityOrAPendingExceptionFailsWithoutTouchingJava) {
  Recorder recorder;
  tv::AndroidBoolRead r = ReadRecorded(nullptr, File, Key, false, recorder);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "no host activity");
  EXPECT_TRUE(recorder.calls.empty());

  // An exception left by an earlier call is reported, not dropped, and cleared
  jobject activity = standIns->Activity(File16, Key16, u"true");
  jclass runtimeException = env->FindClass("java/lang/RuntimeException");
  ASSERT_FALSE(env->ExceptionCheck());
  env->ThrowNew(runtimeException, "left over");
  Recorder second;
  r = ReadRecorded(activity, File, Key, false, second);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "left over");
  EXPECT_EQ(standIns->GetInt(activity, "opens"), 0);

  EXPECT_EQ(tv::jni::ReadSharedPreferencesBool(nullptr, activity, File, Key, true).error, "no JNI environment");
}

}  // namespace
