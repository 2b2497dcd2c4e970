#!/usr/bin/env bash
# Prepares a fresh Debian machine for building and running quillWend: installs what is
# missing, configures and builds, and lays out the device templates. Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILL_BUILD:-$root/build}

# wine64-preloader: without it the kernel may place a process's heap over the pages Wine maps
# at fixed addresses (its shared user data), and that process ends at its start, silently; the
# same for wine32-preloader. The i686 compilers and wine32 (from Debian's i386 architecture)
# build and run the programs as 32-bit ones, as the handheld is; the win32-thread i686 compilers
# build the handheld's own programs.
packages=(cmake make g++-mingw-w64-x86-64 wine wine64 wine64-preloader xvfb xauth imagemagick x11-apps googletest python3
          clang libclang-rt-14-dev nlohmann-json3-dev libtomlplusplus-dev libcairo2-dev libx11-dev xdotool x11-utils
          g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix wine32:i386 wine32-preloader:i386
          g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

# The build says one line; its whole output is in build/setup.log, shown when it fails.
mkdir -p "$build"
log=$build/setup.log
: > "$log"
step() {
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "setup: failed: $* (output above, also in $log)" >&2
    exit 1
  fi
}
step cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
step cmake --build "$build" -j "$(nproc)"
# The same programs, stand-ins and tests as 32-bit ones, in a build of their own.
step cmake -S "$root" -B "$build/i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" -DCMAKE_BUILD_TYPE=Release
step cmake --build "$build/i686" -j "$(nproc)"
# The handheld's own build: the two programs as Windows CE 3.0 programs, linked against the
# handheld's libraries only (cmake/mingw-w64-handheld.cmake).
step cmake -S "$root" -B "$build/handheld" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-handheld.cmake" -DCMAKE_BUILD_TYPE=Release
step cmake --build "$build/handheld" -j "$(nproc)"
# The native side: the byte core for Linux, the quillprof inspector, the fuzz targets.
step cmake -S "$root/native" -B "$build/native" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release
step cmake --build "$build/native" -j "$(nproc)"
# The template devices are slow to make (a new Wine prefix): a 64-bit one and, for the 32-bit
# build, a 32-bit one. Each is made again only when what lays it out changes: the scripts, and
# Wine's loaders (a prefix made before Wine's 32-bit loader was there has no 32-bit system).
# Programs are copied onto each device when it is used.
for device in "$build:win64" "$build/i686:win32"; do
  dir=${device%:*} arch=${device##*:}
  scripts=$(cat "$root/device/make_device.sh" "$root/device/device_env.sh" "$root/device/loader/wine" | sha1sum | cut -d' ' -f1)
  stamp="$scripts $arch $(ls /usr/lib/wine | tr '\n' ' ')$(dpkg-query -W -f='${Version}' wine)"
  if [ "$(cat "$dir/devices/template.stamp" 2>/dev/null)" != "$stamp" ] || [ ! -f "$dir/devices/template/system.reg" ]; then
    step env WINEARCH="$arch" "$root/device/make_device.sh" "$dir" "$dir/devices/template"
    echo "$stamp" > "$dir/devices/template.stamp"
  fi
done
echo "setup: built and up to date (build output in $log)"
