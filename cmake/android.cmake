# The Android build (the NDK's CMake toolchain, inside SDL's android-project): the
# libraries come from the Gradle project that builds SDL2 and its companions from source,
# under the target names the desktop build finds them by. TOVALEN_ANDROID_PREFIX names
# where their headers and libraries were installed for the ABI being built.
if(NOT TOVALEN_ANDROID_PREFIX)
  message(FATAL_ERROR "the Android build needs -DTOVALEN_ANDROID_PREFIX=<SDL2 and its libraries for this ABI>")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/prebuilt.cmake)
set(TOVALEN_BENCH OFF CACHE BOOL "" FORCE)
set(p ${TOVALEN_ANDROID_PREFIX})
tovalen_prebuilt(PkgConfig::SDL2 INCLUDE ${p}/include ${p}/include/SDL2
  LIBS ${p}/lib/libSDL2_ttf.so ${p}/lib/libSDL2_image.so ${p}/lib/libSDL2_mixer.so ${p}/lib/libSDL2.so)
# Ogg Vorbis read by our own decoders (backend/sdl/audio/sound_decoder.hpp), from the libraries
# SDL2_mixer's build brings; no Opus
tovalen_prebuilt(PkgConfig::SOUND INCLUDE ${p}/include
  LIBS ${p}/lib/libvorbisfile.a ${p}/lib/libvorbis.a ${p}/lib/libogg.a)
tovalen_prebuilt(JPEG::JPEG INCLUDE ${p}/include LIBS ${p}/lib/libjpeg.a)
tovalen_prebuilt(SQLite::SQLite3 INCLUDE ${p}/include LIBS ${p}/lib/libsqlite3.a)
tovalen_prebuilt(ICU::uc INCLUDE ${p}/include LIBS ${p}/lib/libicuuc.a ${p}/lib/libicudata.a)
tovalen_prebuilt(ICU::i18n)
tovalen_prebuilt(nlohmann_json::nlohmann_json INCLUDE ${p}/include)
# No fontconfig on Android: the system's font folder (engine/platform/android/)
tovalen_prebuilt(PkgConfig::FONTCONFIG)
