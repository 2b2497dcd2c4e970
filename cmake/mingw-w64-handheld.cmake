# The handheld's own build: the programs compiled as Windows CE 3.0 programs for the x86 of the
# Pocket PC emulator (UNDER_CE, _WIN32_WCE=0x300) with the win32-thread MinGW-w64 compilers,
# linked against the handheld's libraries only (platform/handheld_link.cmake). Called by their
# suffixed names: installing them can move the unsuffixed ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(quill_mingw_triple i686-w64-mingw32)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(QUILL_HANDHELD ON)
# Nothing of the desktop's libraries at link: the handheld's own come from its export lists.
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "")
