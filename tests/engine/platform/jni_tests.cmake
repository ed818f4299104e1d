# The Android bridge's JNI reader, run in-process against a desktop JVM with Java
# stand-ins for the activity and its shared preferences. Included by tests/CMakeLists.txt.
# One JDK for javac, jni.h and libjvm: the one javac belongs to, unless JAVA_HOME says
find_package(Java COMPONENTS Development)
if(Java_JAVAC_EXECUTABLE AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  file(REAL_PATH ${Java_JAVAC_EXECUTABLE} jni_javac)
  get_filename_component(jni_jdk_bin ${jni_javac} DIRECTORY)
  get_filename_component(JAVA_HOME ${jni_jdk_bin} DIRECTORY)
endif()
find_package(JNI COMPONENTS JVM)
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
  message(WARNING "JDK not found (JNI headers, libjvm, javac): the JNI tests are not built")
  return()
endif()

set(jni_test_dir ${CMAKE_CURRENT_LIST_DIR})
file(GLOB_RECURSE jni_standin_sources CONFIGURE_DEPENDS ${jni_test_dir}/java/*.java)
set(jni_standin_classes ${CMAKE_CURRENT_BINARY_DIR}/jni_standin_classes)
add_custom_command(OUTPUT ${jni_standin_classes}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${jni_standin_classes}
  COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -Xlint:all -Werror -d ${jni_standin_classes} ${jni_standin_sources}
  COMMAND ${CMAKE_COMMAND} -E touch ${jni_standin_classes}.stamp
  DEPENDS ${jni_standin_sources}
  COMMENT "Compiling the Java stand-ins of the JNI tests"
  VERBATIM)
add_custom_target(jni_standins DEPENDS ${jni_standin_classes}.stamp)

file(GLOB_RECURSE jni_test_sources CONFIGURE_DEPENDS ${jni_test_dir}/*_test.cpp)
# The reader is compiled here with the JDK's jni.h; in the platform layer it builds on Android only
add_executable(platform_jni_tests ${jni_test_sources} ${PROJECT_SOURCE_DIR}/src/engine/platform/android/android_bridge_jni.cpp)
target_compile_definitions(platform_jni_tests PRIVATE TOVALEN_JNI_READER=1
  TOVALEN_JAVA_STANDIN_CLASSES="${jni_standin_classes}")
target_include_directories(platform_jni_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(platform_jni_tests PRIVATE tovalen_core tovalen_text JNI::JNI JNI::JVM GTest::gtest GTest::gtest_main)
add_dependencies(platform_jni_tests jni_standins)
# The JVM handles SIGSEGV itself (stack banging, null checks) and keeps memory that
# LeakSanitizer would report: AddressSanitizer leaves those signals and leaks to it
gtest_discover_tests(platform_jni_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1:abort_on_error=1")
