# Cross build for 64-bit Windows with mingw-w64, run under Wine.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(ZELMO_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
