#!/usr/bin/env bash
# The test command: prepares the machine, builds, and runs the whole suite with ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILL_BUILD:-$root/build}
"$root/scripts/setup.sh"
status=0
ctest --test-dir "$build" --output-on-failure -j "${QUILL_TEST_JOBS:-2}" "$@" || status=$?
# The 32-bit build under Wine's 32-bit loader: the part of the suite tests/CMakeLists.txt runs there.
ctest --test-dir "$build/i686" --output-on-failure -j "${QUILL_TEST_JOBS:-2}" "$@" || status=$?
# The handheld's own build: what it links against and its sizes.
ctest --test-dir "$build/handheld" --output-on-failure -j "${QUILL_TEST_JOBS:-2}" "$@" || status=$?
# The native side: quillprof's tests and a short bounded run of every fuzz target.
ctest --test-dir "$build/native" --output-on-failure -j "${QUILL_TEST_JOBS:-2}" "$@" || status=$?
exit $status
