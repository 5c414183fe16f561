#!/usr/bin/env bash
# Runs the stand-in build and the 64-bit Windows build on Wine, one after the other,
# on one private display in copies of one data folder, and shows their start pictures
# side by side:
#
#   tools/compare-wine.sh [BUILD [WINDOWS_EXE [OUT.png]]]
#
# BUILD is the Linux build folder (default build: its vellomandry, data folder, Wine
# prefix, grab_view and compare_pictures), WINDOWS_EXE the Windows build (default
# build-win64/vellomandry.exe). OUT.png (default wine-compare.png) holds, for the
# top view and then the bottom view, the stand-in's picture, Wine's, and their
# absolute difference made 8 times brighter. Prints the difference of each view, the
# time from start to both views showing a picture (looked for every 0.2 s or so)
# and the peak resident size of the game's process.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$root/build}")
exe=$(readlink -f "${2:-$root/build-win64/vellomandry.exe}")
out=$(readlink -f "${3:-wine-compare.png}")
# The tests' prefix, unless another is given: not while the Wine tests run.
export VELLO_WINEPREFIX=${VELLO_WINEPREFIX:-$build/wineprefix} VELLO_WINE_TOOLS=$build VELLO_STANDIN=$build/vellomandry
for file in "$exe" "$build/vellomandry" "$build/grab_view" "$build/compare_pictures"; do
    [ -f "$file" ] || { echo "compare-wine: no $file (build both first)" >&2; exit 2; }
done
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
for view in top bottom; do
    wine_cut_like "$E2E_TMP/$view.ppm" "$E2E_TMP/standin.$view.ppm" "$E2E_TMP/wine.$view.ppm"
    echo "$view view, Wine against the stand-in: $(wine_compare "$E2E_TMP/wine.$view.ppm" \
        "$E2E_TMP/standin.$view.ppm" "$E2E_TMP/difference.$view.ppm")"
    convert "$E2E_TMP/standin.$view.ppm" "$E2E_TMP/wine.$view.ppm" \
        \( "$E2E_TMP/difference.$view.ppm" -evaluate multiply 8 \) -bordercolor white -border 2 +append \
        "$E2E_TMP/row.$view.png"
    rows+=("$E2E_TMP/row.$view.png")
done
convert "${rows[@]}" -append "$out"
printf '%-10s %-22s %s\n' "" "start to first picture" "peak resident size" \
    "stand-in" "$standin_start" "$standin_memory" "Wine" "$wine_start" "$wine_memory"
echo "pictures (stand-in, Wine, difference x 8; top view above, bottom view below): $out"
