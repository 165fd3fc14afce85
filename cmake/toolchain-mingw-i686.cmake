# Cross build for 32-bit Windows with mingw-w64: the release target, compiled and linked but not run here.
set(CMAKE_SYSTEM_PROCESSOR X86)
set(ZELMO_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
