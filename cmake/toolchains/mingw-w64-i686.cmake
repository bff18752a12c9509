# 32-bit Windows (x86) with Debian's MinGW-w64. Compiled and linked only: without 32-bit support in the
# kernel, Wine cannot start these programs here, so no emulator is set and the tests are not run.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUORVEL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
