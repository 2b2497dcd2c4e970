# What both widths' toolchains share: the posix-thread MinGW-w64 compilers of the triple the
# including toolchain names, and finding libraries and headers under that triple's root only.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${quill_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${quill_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${quill_mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${quill_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
