# Cross-compiles for 64-bit Windows with the posix-thread MinGW-w64 compilers and runs
# what it builds (tests, generators) under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(quill_mingw_triple x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
