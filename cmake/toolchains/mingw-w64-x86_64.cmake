# 64-bit Windows (x86-64) with Debian's MinGW-w64; the tests run under wine64 in a prefix of the build folder.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORVEL_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine64.sh ${CMAKE_BINARY_DIR}/wine-prefix)
