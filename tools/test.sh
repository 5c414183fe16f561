#!/usr/bin/env bash
# Installs what is missing, builds the Linux game and both Windows executables,
# and runs every test: unit, stand-in and end-to-end, the 64-bit Windows build's on
# Wine (so it is built first), then all but Wine's again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a short while and over every
# file that broke a loader before.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

echo "== Linux build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLO_WERROR=ON
cmake --build build -j"$jobs"

echo "== Windows builds (32-bit and 64-bit)"
cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release -DVELLO_WERROR=ON
cmake --build build-win32 -j"$jobs"
cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DVELLO_WERROR=ON
cmake --build build-win64 -j"$jobs"
bash tools/check-sse.sh build-win32

echo "== Tests"
export ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1920x1200x24" \
  ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Every test again under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLO_SANITIZE=ON -DVELLO_WERROR=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
LSAN_OPTIONS=suppressions="$PWD/tests/sanitize/lsan.supp":print_suppressions=0 \
  xvfb-run -a -s "-screen 0 1920x1200x24" \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

echo "== Fuzz targets, briefly, and the files that broke loaders before"
bash tools/fuzz.sh 30
