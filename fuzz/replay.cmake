# Corpus replay in the normal build (any compiler, no libFuzzer): each target's
# LLVMFuzzerTestOneInput linked with fuzz/replay_main.cpp, one CTest per target that
# feeds it every file of fuzz/corpus/<name>/. Included from tests/CMakeLists.txt.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
foreach(target ${TOVALEN_FUZZ_TARGETS})
  add_executable(${target}_replay ${CMAKE_CURRENT_LIST_DIR}/${target}_fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
  target_link_libraries(${target}_replay PRIVATE ${TOVALEN_FUZZ_LIBS_${target}})
  target_compile_definitions(${target}_replay PRIVATE TOVALEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME fuzz_replay.${target} COMMAND ${target}_replay ${CMAKE_CURRENT_LIST_DIR}/corpus/${target})
  set_tests_properties(fuzz_replay.${target} PROPERTIES TIMEOUT 300
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endforeach()
