# Cross-compiles for 32-bit Windows, as the handheld is, with the posix-thread MinGW-w64
# compilers, and runs what it builds under Wine's 32-bit loader.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(quill_mingw_triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
