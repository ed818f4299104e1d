# Adds a GoogleTest target from sources, linked to the given libraries, discovered by CTest
# with a per-test time-out.
if(NOT TOVALEN_WEB AND NOT WIN32)
  include(GoogleTest)
  find_package(GTest REQUIRED)
endif()

function(tovalen_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # One variable only: discovery splits a list of them into separate properties. Tests that
  # open SDL pick the dummy video and audio drivers themselves.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "TOVALEN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# A test target per test folder: every *_test.cpp below the folder.
function(tovalen_add_test_dir name dir)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  if(sources)
    tovalen_add_test(${name} SOURCES ${sources} LIBS ${T_LIBS} TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

# A static library from every .cpp below the given folders of src/.
function(tovalen_library name)
  cmake_parse_arguments(M "" "" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    # The platform layer's folders are built only into tovalen_platform (which names them)
    if(NOT dir MATCHES "^engine/platform/")
      list(FILTER found EXCLUDE REGEX "/engine/platform/(common|posix|desktop|web|android|windows|template)/")
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_LIBS})
  else()
    # Header-only so far
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_LIBS})
  endif()
endfunction()
