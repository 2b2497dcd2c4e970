#!/usr/bin/env bash
# Prepares a fresh Debian machine for building and running quillWend: installs what is
# missing, configures and builds, and lays out the device templates. Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILL_BUILD:-$root/build}

# wine64-preloader: without it the kernel may place a process's heap over the pages Wine maps
# at fixed addresses (its shared user data), and that process ends at its start, silently.
packages=(cmake make g++-mingw-w64-x86-64 wine wine64 wine64-preloader xvfb xauth imagemagick x11-apps googletest python3
          clang libclang-rt-14-dev nlohmann-json3-dev libtomlplusplus-dev libcairo2-dev libx11-dev xdotool x11-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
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
# The native side: the byte core for Linux, the quillprof inspector, the fuzz targets.
step cmake -S "$root/native" -B "$build/native" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release
step cmake --build "$build/native" -j "$(nproc)"
# The template device is slow to make (a new Wine prefix); it is made again only when the
# script that lays it out changes. Programs are copied onto each device when it is used.
stamp=$(sha1sum "$root/device/make_device.sh" | cut -d' ' -f1)
if [ "$(cat "$build/devices/template.stamp" 2>/dev/null)" != "$stamp" ] || [ ! -f "$build/devices/template/system.reg" ]; then
  step "$root/device/make_device.sh" "$build" "$build/devices/template"
  echo "$stamp" > "$build/devices/template.stamp"
fi
echo "setup: built and up to date (build output in $log)"
