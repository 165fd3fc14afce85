# Tests: GoogleTest built from Debian's source with this build's compiler; one test program per library.
enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_library(zelmo_test_support STATIC ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
target_include_directories(zelmo_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelmo_test_support PUBLIC gtest gmock toolkit)

if(WIN32)
  enable_language(RC)
endif()

# Adds the test program of one library: <dir>/*_test.cpp in every build, and <dir>/win32/*_test.cpp with
# the resources of <dir>/win32/*.rc in the Windows builds. Test data lives in <dir>/data and is found
# through the ZELMO_TEST_DATA variable.
function(zelmo_add_tests name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(WIN32)
    file(GLOB win_sources CONFIGURE_DEPENDS ${dir}/win32/*_test.cpp ${dir}/win32/*.rc)
    list(APPEND sources ${win_sources})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARGN} zelmo_test_support)
  add_test(NAME ${name} COMMAND ${name}_tests)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ZELMO_TEST_DATA=${dir}/data;ZELMO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 300)
endfunction()
