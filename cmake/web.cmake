# The browser build (emscripten): the libraries come from tools/web/build_deps's prefix
# (TOVALEN_WEB_PREFIX) under the target names the desktop build finds them by.
if(NOT TOVALEN_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DTOVALEN_WEB_PREFIX=<prefix of tools/web/build_deps>")
endif()
set(TOVALEN_WEB ON)
# C++ exceptions are caught (nlohmann-json and the standard library throw)
add_compile_options(-fexceptions)
# (the compiler warns that the experimental coroutine names will go; they are what it has)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# <coroutine> under its standard name (web/include/coroutine)
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/include)
add_link_options(-fexceptions)
list(APPEND CMAKE_FIND_ROOT_PATH ${TOVALEN_WEB_PREFIX})
set(p ${TOVALEN_WEB_PREFIX})

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${p}/include ${p}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${p}/lib/libSDL2_ttf.a ${p}/lib/libSDL2_image.a ${p}/lib/libSDL2_mixer.a ${p}/lib/libSDL2.a
  ${p}/lib/libfreetype.a ${p}/lib/libpng16.a ${p}/lib/libjpeg.a
  ${p}/lib/libvorbisfile.a ${p}/lib/libvorbis.a ${p}/lib/libogg.a ${p}/lib/libz.a)

# Sound decoding: libvorbisfile (linked with SDL2_mixer above); no Opus in the page
add_library(PkgConfig::SOUND INTERFACE IMPORTED)
target_include_directories(PkgConfig::SOUND INTERFACE ${p}/include)

# (libjpeg-turbo: pictures decode straight to the textures' format, engine/assets/jpeg_decode)
add_library(JPEG::JPEG INTERFACE IMPORTED)
target_include_directories(JPEG::JPEG INTERFACE ${p}/include)
target_link_libraries(JPEG::JPEG INTERFACE ${p}/lib/libjpeg.a)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE ${p}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${p}/lib/libsqlite3.a)

add_library(ICU::uc INTERFACE IMPORTED)
target_include_directories(ICU::uc INTERFACE ${p}/include)
target_link_libraries(ICU::uc INTERFACE ${p}/lib/libicu-web.a)
add_library(ICU::i18n INTERFACE IMPORTED)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${p}/include)

# No fontconfig in a browser: the game's own fonts only
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)

# A small engine: our code and the libraries' objects optimised for size and linked as
# one (LTO), the module then shrunk by binaryen's wasm-opt (emscripten runs it at -Oz)
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto)
