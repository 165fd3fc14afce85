# Tests: GoogleTest built from Debian's source with this build's compiler; one test program per library.
enable_testing()
# Test names say which build runs them: both test trees run in one CTest run.
if(WIN32)
  math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
  set(ZELMO_TEST_PREFIX "win${bits}.")
else()
  set(ZELMO_TEST_PREFIX "native.")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The test programs are built by default; the i686 build leaves them out (ZELMO_TEST_PROGRAMS=OFF): it is
# the release target, and no 32-bit Wine runs here.
option(ZELMO_TEST_PROGRAMS "Build the test programs with the default target" ON)

add_library(zelmo_test_support STATIC ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp
                                      ${PROJECT_SOURCE_DIR}/tests/support/PrivateTempDir.cpp)
target_include_directories(zelmo_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelmo_test_support PUBLIC gtest gmock toolkit_rtl)
if(WIN32)
  # The page heap replaces the global operators new and delete in every Windows test program; it is on
  # in the runs of the programs that ask for it (zelmo_add_tests' PAGE_HEAP).
  target_sources(zelmo_test_support PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/PageHeap.cpp
                                            ${PROJECT_SOURCE_DIR}/tests/support/PageHeapReport.cpp)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/PageHeap.cpp
                              ${PROJECT_SOURCE_DIR}/tests/support/PageHeapReport.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_link_libraries(zelmo_test_support PUBLIC dbghelp)
endif()
# GoogleTest and GoogleMock's headers are about half of a test file's compile time: one precompiled header
# of them, built with the test support library, serves every test program of the build.
target_precompile_headers(zelmo_test_support PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
set_target_properties(zelmo_test_support gtest gmock PROPERTIES ZELMO_TEST_CODE ON)
if(NOT ZELMO_TEST_PROGRAMS)
  set_target_properties(zelmo_test_support PROPERTIES EXCLUDE_FROM_ALL ON)
endif()

if(WIN32)
  enable_language(RC)
endif()

# Test files compile in unity batches too (cmake/UnityBatches.cmake), ZELMO_TEST_UNITY_BATCH files a unit.
# A windows.h and toolkit header precompiled for every test program would save nothing with GCC: loading
# its 225 MB costs what parsing the headers does.
set(ZELMO_TEST_UNITY_BATCH 16 CACHE STRING "Test files per unity translation unit (1: file by file)")
# Tests that run a script name the host's Python by its path (${Python3_EXECUTABLE}), never by its
# imported target: CTest runs a target's command through the build's emulator, so a Windows build handed
# the script to Wine, which started the host's program after seconds and, beside a busy lane, minutes.
# Found once, here: every folder below sees the path and the target, and each further search cost the
# configure step about a second (the x86-64 build configured in 21 s instead of 34).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# zelmo_add_tests(<name> <dir> <library>... [SHARDS <n>] [PAGE_HEAP])
# Adds the test program of one library: <dir>/*_test.cpp in every build, and <dir>/win32/*_test.cpp with
# the resources of <dir>/win32/*.rc in the Windows builds, linked with the libraries. Test data lives in
# <dir>/data and is found through the ZELMO_TEST_DATA variable. A program whose run comes near the time-out
# on a loaded machine asks for SHARDS: CTest runs it n times, as the tests <prefix><name>.<i>of<n>, each
# running its share of the program's tests (GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX), side
# by side where CTest has processors to spare. With PAGE_HEAP the Windows runs have the page heap on
# (tests/support/PageHeap.cpp): a read of freed memory fails the run with its stack.
function(zelmo_add_tests name dir)
  cmake_parse_arguments(T "PAGE_HEAP" "SHARDS" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(WIN32)
    file(GLOB win_sources CONFIGURE_DEPENDS ${dir}/win32/*_test.cpp ${dir}/win32/*.rc)
    list(APPEND sources ${win_sources})
    # A test resource script embeds files of the data folder, which the resource compiler does not
    # report as its inputs: without this a changed data file left a stale resource in the test program.
    file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${dir}/data/*)
    foreach(script IN LISTS win_sources)
      if(script MATCHES "\\.rc$")
        set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${data_files}")
      endif()
    endforeach()
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${T_UNPARSED_ARGUMENTS} zelmo_test_support)
  target_precompile_headers(${name}_tests REUSE_FROM zelmo_test_support)
  set_target_properties(${name}_tests PROPERTIES ZELMO_TEST_CODE ON)
  if(NOT ZELMO_TEST_PROGRAMS)
    set_target_properties(${name}_tests PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  # The program's first run, whose settings the runs other functions add take (zelmo_add_code_page_tests).
  set(first ${ZELMO_TEST_PREFIX}${name})
  if(T_SHARDS GREATER 1)
    string(APPEND first ".1of${T_SHARDS}")
  endif()
  set_property(DIRECTORY PROPERTY ZELMO_TESTS_${name}_FIRST_RUN ${first})
  math(EXPR last "${T_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(test ${ZELMO_TEST_PREFIX}${name})
    set(environment "ZELMO_TEST_DATA=${dir}/data;ZELMO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(WIN32 AND T_PAGE_HEAP)
      string(APPEND environment ";ZELMO_PAGE_HEAP=1")
    endif()
    if(T_SHARDS GREATER 1)
      math(EXPR number "${index} + 1")
      string(APPEND test ".${number}of${T_SHARDS}")
      string(APPEND environment ";GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
    endif()
    add_test(NAME ${test} COMMAND ${name}_tests)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
    if(WIN32)
      set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS ${ZELMO_TEST_LANE})
    endif()
  endforeach()
endfunction()

# A Windows test program runs in a lane: a display and a Wine prefix (tools/wine-lane.sh), whose focus,
# pointer, keyboard, clipboard and foreground window it has to itself. Programs that type, click or take
# the foreground at the same time on one display or one Wine server disturb each other, so each holds one
# lane of the few that tools/test.sh makes. Programs that open no window take one too: run beside a window
# test on its Wine server, a network test program lost minutes outside its tests.
set(ZELMO_TEST_LANE lane:1)

# Runs the code-page-sensitive tests of a library's test program (GoogleTest patterns, joined with ':')
# again under Wine prefixes whose system locale has another ANSI code page (tools/wine-locale.sh): 1251
# and 932, the double-byte one. Only the x86-64 build runs its tests. The runs get the (first) main run's
# environment, fixtures and lane (if it takes one) as they stand at the call; each lane has its prefixes of
# the code pages.
function(zelmo_add_code_page_tests name filter)
  if(NOT WIN32 OR NOT CMAKE_CROSSCOMPILING_EMULATOR OR NOT TARGET ${name}_tests)
    return()
  endif()
  string(JOIN ":" filter ${filter} ${ARGN})
  get_directory_property(main ZELMO_TESTS_${name}_FIRST_RUN)
  get_test_property(${main} ENVIRONMENT env)
  get_test_property(${main} FIXTURES_REQUIRED fixtures)
  get_test_property(${main} RESOURCE_GROUPS lane)
  # A sharded program's first run holds its share only; each code page runs the whole filter.
  list(FILTER env EXCLUDE REGEX "^GTEST_(TOTAL_SHARDS|SHARD_INDEX)=")
  foreach(cp 1251 932)
    set(test ${ZELMO_TEST_PREFIX}${name}_cp${cp})
    add_test(NAME ${test} COMMAND ${name}_tests --gtest_filter=${filter})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env};ZELMO_CODE_PAGE=${cp}" TIMEOUT 300)
    if(fixtures)
      set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
    endif()
    if(lane)
      set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS "${lane}")
    endif()
  endforeach()
endfunction()

# zelmo_add_peer_fixture(<name> <script> [ARGS <arg>...] [REQUIRES <fixture>...] [FOR <test>...]
#                        [PORTS_VARIABLE <variable>] [ENVIRONMENT <var=value>...])
# The CTest fixture <name> of loopback peers on the host side, which write their ports and pid files into
# the folder <name> of the current build folder. The test <name>_start runs `<script> start <ports file>
# <pid file> ARGS...` with the host's Python, after the REQUIRES fixtures; <name>_stop runs `<script>
# stop <pid file>` after the last test that needs the peers. The FOR tests need them and get the
# ENVIRONMENT, and PORTS_VARIABLE=<ports file>. Names of fixtures and tests go without the build's prefix.
function(zelmo_add_peer_fixture name script)
  cmake_parse_arguments(P "" "PORTS_VARIABLE" "ARGS;REQUIRES;FOR;ENVIRONMENT" ${ARGN})
  set(fixture ${ZELMO_TEST_PREFIX}${name})
  set(ports ${CMAKE_CURRENT_BINARY_DIR}/${name}/ports)
  set(pid ${CMAKE_CURRENT_BINARY_DIR}/${name}/pid)
  add_test(NAME ${fixture}_start COMMAND ${Python3_EXECUTABLE} ${script} start ${ports} ${pid} ${P_ARGS})
  add_test(NAME ${fixture}_stop COMMAND ${Python3_EXECUTABLE} ${script} stop ${pid})
  set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture})
  set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture})
  foreach(required ${P_REQUIRES})
    set_property(TEST ${fixture}_start APPEND PROPERTY FIXTURES_REQUIRED ${ZELMO_TEST_PREFIX}${required})
  endforeach()
  if(P_PORTS_VARIABLE)
    list(APPEND P_ENVIRONMENT "${P_PORTS_VARIABLE}=${ports}")
  endif()
  foreach(test ${P_FOR})
    set_property(TEST ${ZELMO_TEST_PREFIX}${test} APPEND PROPERTY FIXTURES_REQUIRED ${fixture})
    if(P_ENVIRONMENT)
      set_property(TEST ${ZELMO_TEST_PREFIX}${test} APPEND PROPERTY ENVIRONMENT ${P_ENVIRONMENT})
    endif()
  endforeach()
endfunction()

# zelmo_add_python_differential(<test> PROGRAM <name> SOURCE <file> SCRIPT <file> LINKS <lib>...)
# A differential test against Python's own implementation, in the host build only (it runs the host's
# Python): the program <name> of SOURCE answers for our library, and the test <test> runs SCRIPT with it,
# which feeds both the same inputs and compares.
function(zelmo_add_python_differential test)
  cmake_parse_arguments(D "" "PROGRAM;SOURCE;SCRIPT" "LINKS" ${ARGN})
  if(WIN32)
    return()
  endif()
  add_executable(${D_PROGRAM} ${D_SOURCE})
  target_link_libraries(${D_PROGRAM} PRIVATE ${D_LINKS})
  add_test(NAME ${ZELMO_TEST_PREFIX}${test} COMMAND ${Python3_EXECUTABLE} ${D_SCRIPT} $<TARGET_FILE:${D_PROGRAM}>)
  set_tests_properties(${ZELMO_TEST_PREFIX}${test} PROPERTIES TIMEOUT 300)
endfunction()

# Fuzzing (native clang builds): every library is built with coverage instrumentation, and each fuzz target
# runs under CTest for a bounded time on its seed corpus; a crash, hang or sanitizer report fails it. The
# bound is short because every target takes a processor for all of it, and a 2-core machine runs some
# twenty of them: the test run replays each seed corpus and explores a little, and the long runs (an hour
# of a target's own, -max_total_time) are made by hand whenever its reader changes.
set(ZELMO_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs under CTest")
function(zelmo_add_fuzzer name source corpus)
  if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES Clang OR NOT ZELMO_SANITIZE)
    return()
  endif()
  add_executable(${name}_fuzzer ${source})
  target_link_libraries(${name}_fuzzer PRIVATE ${ARGN})
  target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz)
  file(MAKE_DIRECTORY ${work}/corpus)
  # At the lowest priority, a unit's timeout judged again alone (tools/fuzz-run.sh says why).
  add_test(NAME ${ZELMO_TEST_PREFIX}${name}_fuzz
    COMMAND ${PROJECT_SOURCE_DIR}/tools/fuzz-run.sh $<TARGET_FILE:${name}_fuzzer> ${work} ${ZELMO_FUZZ_SECONDS} ${corpus})
  # The run's own bound, and time to replay the seeds before it and to write the report after it.
  math(EXPR timeout "${ZELMO_FUZZ_SECONDS} + 300")
  set_tests_properties(${ZELMO_TEST_PREFIX}${name}_fuzz PROPERTIES TIMEOUT ${timeout} LABELS fuzz)
endfunction()

# Benchmarks: run only from the optimised, unsanitised benchmark builds (tools/bench.sh: "bench" natively,
# "bench-win64" for the programs that run under Wine), never as tests; the test builds compile them so
# that they keep building. The "benchmarks" target builds them all and nothing else.
option(ZELMO_BENCHMARKS "Build the benchmarks" OFF)
if(ZELMO_BENCHMARKS)
  add_custom_target(benchmarks)
endif()
function(zelmo_add_benchmark name)
  if(NOT ZELMO_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name}_bench ${B_SOURCES})
  target_link_libraries(${name}_bench PRIVATE ${B_LIBS})
  add_dependencies(benchmarks ${name}_bench)
endfunction()
