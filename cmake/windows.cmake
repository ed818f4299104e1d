# The Windows build (MinGW-w64, tools/windows/toolchain.cmake): the libraries come from
# tools/windows/build_deps's prefix (TOVALEN_WINDOWS_PREFIX), linked statically, under the
# target names the desktop build finds them by.
if(NOT TOVALEN_WINDOWS_PREFIX)
  message(FATAL_ERROR "the Windows build needs -DTOVALEN_WINDOWS_PREFIX=<prefix of tools/windows/build_deps>")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/prebuilt.cmake)
enable_language(RC)
set(p ${TOVALEN_WINDOWS_PREFIX})
# Our main starts SDL itself (platform::StartProgram); one executable with everything in it
add_compile_definitions(SDL_MAIN_HANDLED UNICODE _UNICODE)
add_link_options(-static -static-libgcc -static-libstdc++)

tovalen_prebuilt(PkgConfig::SDL2 INCLUDE ${p}/include ${p}/include/SDL2
  LIBS ${p}/lib/libSDL2_ttf.a ${p}/lib/libSDL2_image.a ${p}/lib/libSDL2_mixer.a ${p}/lib/libSDL2.a
       ${p}/lib/libharfbuzz.a ${p}/lib/libfreetype.a ${p}/lib/libpng16.a ${p}/lib/libjpeg.a
       ${p}/lib/libopusfile.a ${p}/lib/libopus.a ${p}/lib/libvorbisfile.a ${p}/lib/libvorbis.a
       ${p}/lib/libogg.a ${p}/lib/libz.a
       user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32 dinput8 usp10 rpcrt4 ssp)
# Sound decoding: libvorbisfile and libopusfile (linked with SDL2_mixer above)
tovalen_prebuilt(PkgConfig::SOUND INCLUDE ${p}/include ${p}/include/opus
  LIBS ${p}/lib/libopusfile.a ${p}/lib/libopus.a ${p}/lib/libvorbisfile.a ${p}/lib/libvorbis.a ${p}/lib/libogg.a ssp)
tovalen_prebuilt(JPEG::JPEG INCLUDE ${p}/include LIBS ${p}/lib/libjpeg.a)
tovalen_prebuilt(SQLite::SQLite3 INCLUDE ${p}/include LIBS ${p}/lib/libsqlite3.a)
tovalen_prebuilt(ICU::uc INCLUDE ${p}/include LIBS ${p}/lib/libicu-windows.a)
tovalen_prebuilt(ICU::i18n)
tovalen_prebuilt(nlohmann_json::nlohmann_json INCLUDE ${p}/include)
# No fontconfig: the system's font folder (engine/platform/windows/)
tovalen_prebuilt(PkgConfig::FONTCONFIG)
