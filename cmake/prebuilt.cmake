# tovalen_prebuilt(TARGET [INCLUDE dirs...] [LIBS files...]): an imported target, under the
# name the desktop build finds a library by, for libraries a cross build brings prebuilt
# (cmake/android.cmake; the Windows build's cache)
function(tovalen_prebuilt target)
  cmake_parse_arguments(P "" "" "INCLUDE;LIBS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(P_INCLUDE)
    target_include_directories(${target} INTERFACE ${P_INCLUDE})
  endif()
  if(P_LIBS)
    target_link_libraries(${target} INTERFACE ${P_LIBS})
  endif()
endfunction()
