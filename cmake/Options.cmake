# Compiler settings shared by every target of one build.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# Unity builds: the sources of a library or program are compiled in batches, each batch one translation
# unit that includes its sources. Every source of the tree reads about 75,000 lines of the standard
# library's headers (twice that with windows.h) for a few hundred of its own, and instantiates the same
# templates again; a batch reads and compiles them once. A compiler message still names the source file
# and line (the unit includes the file). Which files may share a unit: cmake/UnityBatches.cmake.
set(ZELMO_UNITY_BATCH 32 CACHE STRING "Sources per unity translation unit (0: all of a target's in one)")
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ZELMO_UNITY_BATCH})
if(CMAKE_CXX_COMPILER_ID MATCHES Clang)
  # Precompiled headers without a time stamp, so that the compiler cache can reuse what includes them.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

if(WIN32)
  # One static image per program: no compiler runtime DLLs beside the executables.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Sections start on page boundaries in the file too, so that a loader can map them straight from the
  # file rather than reading the whole image into memory at start-up (Wine's loader does so only then).
  add_link_options(LINKER:--file-alignment,0x1000)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX STRICT _WIN32_WINNT=0x0601)
  # Test code (ZELMO_TEST_CODE: the test programs and the test framework) is compiled at -O1 whatever the
  # build's level (the x86-64 test build's is -O1 too, the release build's -O2): the framework's macros cost
  # about a third more to compile at -O2. Not -O0: a unit compiles in a quarter less CPU time, but then
  # emits every inline function it uses, and the linker took 2 to 10 times as long over them (the test
  # programs' links 262 job-seconds against 118 in a cold build), more than the compiles saved.
  add_compile_options($<$<BOOL:$<TARGET_PROPERTY:ZELMO_TEST_CODE>>:-O1>)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Identical floating point results on both Windows targets.
    add_compile_options(-msse2 -mfpmath=sse)
  endif()
else()
  if(CMAKE_CXX_COMPILER_ID MATCHES Clang)
    # LLVM's linker: a test program with the sanitizers and debug information links in about a third of
    # the CPU time the default linker takes (5 s against 14 for one), and the build links some forty.
    add_link_options(-fuse-ld=lld)
  endif()
  option(ZELMO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
  if(ZELMO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID MATCHES Clang)
      # Coverage feedback for the fuzz targets (zelmo_add_fuzzer), which matters only in the libraries they
      # link: test programs and the test framework (ZELMO_TEST_CODE) compile without it.
      add_compile_options("$<$<AND:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY>,$<NOT:$<BOOL:$<TARGET_PROPERTY:ZELMO_TEST_CODE>>>>:-fsanitize=fuzzer-no-link>")
    endif()
  endif()
endif()
