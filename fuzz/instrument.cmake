# Fuzz build flags, included by the top-level CMakeLists.txt before src/ so every
# library is built with coverage instrumentation and the sanitizers. The fuzz targets
# themselves link libFuzzer's main (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TOVALEN_FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
endif()
# -fno-sanitize=function: clang 14 cannot emit that check's prologue data for coroutine
# functions together with coverage instrumentation ("Cannot represent a difference across
# sections" in the routine tests)
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
  -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
