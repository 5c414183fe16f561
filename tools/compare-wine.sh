#!/usr/bin/env bash
# Runs the stand-in build and the 64-bit Windows build on Wine, one after the other,
# on one private display in copies of one data folder, and shows their start pictures
# side by side:
#
#   tools/compare-wine.sh [BUILD [WINDOWS_EXE [OUT.png]]]
#
# BUILD is the Linux build folder (default build: its vellomandry, data folder, Wine
# prefix, grab_view and compare_pictures), WINDOWS_EXE the Windows build (default
# build-win64/vellomandry.exe). What is missing of the defaults is built first, as
# tools/test.sh builds it. OUT.png (default BUILD/wine-compare.png) holds, for the
# top view and then the bottom view, the stand-in's picture, Wine's, and their
# absolute difference made 8 times brighter. Prints the difference of each view with
# its verdict (the thresholds of tests/wine/test_start.sh), the time from start to
# both views showing a picture (looked for every 0.2 s or so) and the peak resident
# size of the game's process. Exits 0 when both views match, 1 when one does not.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -m "${1:-$root/build}")
exe=$(readlink -m "${2:-$root/build-win64/vellomandry.exe}")
out=$(readlink -m "${3:-$build/wine-compare.png}")

# Builds what the defaults name and is not there yet; a folder or file given on the
# command line is only looked for. What is still missing then is named, with how to make it.
[ -n "${1:-}" ] || [ -f "$build/grab_view" ] || {
    echo "compare-wine: building the stand-in, its data folder, grab_view and compare_pictures in $build"
    { [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo; } &&
        cmake --build "$build" -j"$(nproc)" --target vellomandry assets grab_view compare_pictures
} >&2
[ -n "${2:-}" ] || [ -f "$exe" ] || {
    echo "compare-wine: building the 64-bit Windows game in $root/build-win64"
    cmake -S "$root" -B "$root/build-win64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release && cmake --build "$root/build-win64" -j"$(nproc)"
} >&2
needs() {  # file, what it is, how to make it
    [ -f "$1" ] || { echo "compare-wine: no $2 at $1 ($3)" >&2; exit 2; }
}
needs "$exe" "64-bit Windows build" "cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake && cmake --build build-win64"
needs "$build/vellomandry" "Linux build" "cmake -S . -B $build && cmake --build $build"
for tool in grab_view compare_pictures; do
    needs "$build/$tool" "$tool" "cmake --build $build --target $tool: a build without VELLO_SANITIZE makes it where wine and libxcomposite-dev are installed"
done
needs "$build/data/param.qvd" "data folder" "cmake --build $build --target assets"
# The tests' prefix, unless another is given: not while the Wine tests run.
export VELLO_WINEPREFIX=${VELLO_WINEPREFIX:-$build/wineprefix} VELLO_WINE_TOOLS=$build VELLO_STANDIN=$build/vellomandry
[ -f "$VELLO_WINEPREFIX/system.reg" ] || bash "$root/tests/wine/prepare_prefix.sh" "$VELLO_WINEPREFIX" || exit 1
set -- "$exe" "$build/data"
. "$root/tests/wine/wine.sh"

# The peak resident size of the game's own process: the one started, or under Wine
# the Windows build's process in this prefix, which Wine starts beneath none of ours.
peak_memory() {
    local pid
    for pid in $E2E_GAME_PID $(ps -eo pid=); do
        case $(tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | head -1) in
        *vellomandry) [ "$pid" = "$E2E_GAME_PID" ] || continue ;;
        *vellomandry.exe) tr '\0' '\n' <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" || continue ;;
        *) continue ;;
        esac
        awk '/VmHWM/ { printf "%.0f MB\n", $2 / 1024 }' "/proc/$pid/status"
        return
    done
    echo "?"
}

e2e_start_display
e2e_read_view_size

# Runs one build ($1 starts it, $2 waits for its pictures) to its start picture:
# "seconds to the first picture|peak resident size".
measure_start() {
    local started=$EPOCHREALTIME
    e2e_prepare_folder
    "$1"
    e2e_wait_window 60
    "$2" 60
    MEASURED=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f s", b - a }')"|$(peak_memory)"
    wine_end_with_escape
}
measure_start wine_start_standin wine_standin_pictures
IFS='|' read -r standin_start standin_memory <<<"$MEASURED"
measure_start wine_start_game wine_wait_pictures
IFS='|' read -r wine_start wine_memory <<<"$MEASURED"

rows=()
verdict=0
for view in top bottom; do
    wine_cut_like "$E2E_TMP/$view.ppm" "$E2E_TMP/standin.$view.ppm" "$E2E_TMP/wine.$view.ppm"
    figures=$(wine_compare "$E2E_TMP/wine.$view.ppm" "$E2E_TMP/standin.$view.ppm" "$E2E_TMP/difference.$view.ppm")
    case $? in
    0) result=match ;;
    1) result=DIFFERS; verdict=1 ;;
    *) result="cannot compare"; verdict=1 ;;
    esac
    echo "$view view, Wine against the stand-in: $figures: $result"
    convert "$E2E_TMP/standin.$view.ppm" "$E2E_TMP/wine.$view.ppm" \
        \( "$E2E_TMP/difference.$view.ppm" -evaluate multiply 8 \) -bordercolor white -border 2 +append \
        "$E2E_TMP/row.$view.png"
    rows+=("$E2E_TMP/row.$view.png")
done
convert "${rows[@]}" -append "$out"
printf '%-10s %-22s %s\n' "" "start to first picture" "peak resident size" \
    "stand-in" "$standin_start" "$standin_memory" "Wine" "$wine_start" "$wine_memory"
echo "pictures (stand-in, Wine, difference x 8; top view above, bottom view below): $out"
limits="every channel's mean difference at most 1 %, no 8 x 8 block off by more than 25 %"
if [ $verdict -eq 0 ]; then echo "PASS: both views match ($limits)"; else echo "FAIL: a view differs ($limits)"; fi
exit $verdict
