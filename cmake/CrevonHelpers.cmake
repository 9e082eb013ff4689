# crevon_library(NAME DIR [DEPS ...]): a static library of every .cpp/.h in
# DIR (recursively), re-globbed at build time so new files need no edit here.
function(crevon_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.c(pp)?$")
  if(NOT cpps)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  # Our own libraries may not exist yet while a subsystem is being built.
  set(deps)
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^crevon_")
      list(APPEND deps $<TARGET_NAME_IF_EXISTS:${dep}>)
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# crevon_test(NAME DIR [DEPS ...] [QT]): one GoogleTest program of every .cpp
# in DIR; each test runs in its own fresh HOME/TMPDIR/XDG folders through
# tests/isolate.sh. QT programs get a QApplication on the offscreen platform.
function(crevon_test name dir)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT srcs)
    return()
  endif()
  if(ARG_QT)
    add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/qt_gtest_main.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Test Qt6::Widgets GTest::gtest GTest::gmock)
  else()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/tests/isolate.sh;${CMAKE_BINARY_DIR}/testtmp")
  # A test that skips itself (a service it needs would not start) is
  # counted as skipped, not passed.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
