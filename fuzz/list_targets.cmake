# Prints the fuzz targets, one a line (tools/fuzz reads them): cmake -P fuzz/list_targets.cmake
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
foreach(target IN LISTS TOVALEN_FUZZ_TARGETS)
  message(NOTICE "${target}")
endforeach()
