# Helpers for the Windows build's end-to-end tests on Wine, sourced by
# tests/wine/test_*.sh, which are run as
#   bash tests/wine/test_X.sh <vellomandry.exe> <data folder>
# with VELLO_WINEPREFIX (a prefix made ready by prepare_prefix.sh), VELLO_WINE_TOOLS
# (the folder of grab_view and compare_pictures) and VELLO_STANDIN (the Linux build,
# to compare with) in the environment. On top of tests/e2e/lib.sh: the game runs
# through wine64 in that prefix, and each view's picture is read from its own X window.
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

WINE_EXE=$E2E_GAME
[ -f "$WINE_EXE" ] || e2e_skip "no Windows build at $WINE_EXE"
WINE_TOOLS=$(readlink -f "${VELLO_WINE_TOOLS:?the folder of grab_view and compare_pictures}")
export WINEPREFIX=${VELLO_WINEPREFIX:?a Wine prefix}
# The game runs under Wine's command interpreter, which ends with the game's own exit
# code: Wine's launcher itself may be killed by the Wine server once the game's process
# has ended (seen on a loaded machine), and its status then tells nothing of the game's.
E2E_LAUNCHER=(wine cmd /v:on /c)
WINE_COMMAND="Z:${WINE_EXE//\//\\} & exit !ERRORLEVEL!"
E2E_GAME=$WINE_COMMAND
WINE_TOP_XID=""
WINE_BOTTOM_XID=""

# No sound card here: a private ALSA configuration whose default device discards
# everything, or writes it into a wave file (wine_use_wave_output).
printf 'pcm.!default { type null }\n' >"$E2E_TMP/asound.conf"

# The game's environment under Wine: no debugging output but what the view finder
# reads, no installer dialogs for Mono and Gecko, nothing written into the home folder
# (no menu entries, no PulseAudio client: sound goes to ALSA alone).
wine_env() {
    E2E_ENV=(ALSA_CONFIG_PATH="$E2E_TMP/asound.conf" WINEDEBUG="${1:--all}"
             WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winepulse.drv=")
}
wine_env

# The file plugin writes what reaches it under a header of its own, which tells float
# samples as integers: they reach it as 16-bit integers.
wine_use_wave_output() {
    cat >"$E2E_TMP/asound.conf" <<EOF
pcm.discard { type null }
pcm.wave { type file slave.pcm "discard" file "$1" format "wav" }
pcm.!default { type plug slave { pcm "wave" format S16_LE } }
EOF
}

# Every program of the prefix ends with the test, before its display goes.
wine_cleanup() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    e2e_cleanup
}
trap wine_cleanup EXIT

# Starts the Windows build, with the window system's trace on standard error so that
# wine_find_views can tell the views' X windows.
wine_start_game() {
    wine_env trace+x11drv
    e2e_start_game
    wine_env
}

# The X windows that Wine draws the top and the bottom view into: $WINE_TOP_XID,
# $WINE_BOTTOM_XID. A view is the child window at (0, 0), or (0, H + 1), of the
# view size; its X window is the one Wine creates for that child's picture.
wine_find_views() {
    local timeout=${1:-60} waited=0 found
    e2e_read_view_size
    while [ "$waited" -lt $((timeout * 10)) ]; do
        found=$(awk -v w="$E2E_VIEW_W" -v h="$E2E_VIEW_H" '
            /X11DRV_WindowPosChanged win/ {
                if ($5 == "(0,0)-(" w "," h ")") top = $3
                if ($5 == "(0," h + 1 ")-(" w "," 2 * h + 1 ")") bottom = $3
            }
            /create_client_window/ { split($4, ids, "/"); xid[$2] = "0x" ids[2] }
            END { if (xid[top] != "" && xid[bottom] != "") print xid[top], xid[bottom] }
        ' "$E2E_TMP/game.stderr")
        if [ -n "$found" ]; then
            read -r WINE_TOP_XID WINE_BOTTOM_XID <<<"$found"
            return 0
        fi
        e2e_game_running || e2e_fail "the game ended before its views were made"
        sleep 0.1
        waited=$((waited + 1))
    done
    e2e_fail "no X windows for the views after ${timeout}s"
}

# One view's picture (top or bottom) as a PPM file.
wine_grab() {
    local xid=$WINE_TOP_XID
    [ "$1" = top ] || xid=$WINE_BOTTOM_XID
    "$WINE_TOOLS/grab_view" "$xid" "$2" || e2e_fail "cannot read the $1 view"
}

# A picture holds more than one colour.
wine_has_picture() {
    [ "$(convert "$1" -format '%[fx:standard_deviation > 0]' info:)" = 1 ]
}

# Starts the stand-in build instead, on the same display, in $E2E_RUN.
wine_start_standin() {
    local saved_env=("${E2E_ENV[@]}")
    E2E_ENV=(ALSOFT_DRIVERS=null)
    E2E_LAUNCHER=()
    E2E_GAME=$(readlink -f "${VELLO_STANDIN:?the stand-in build}")
    e2e_start_game
    E2E_ENV=("${saved_env[@]}")
    E2E_LAUNCHER=(wine cmd /v:on /c)
    E2E_GAME=$WINE_COMMAND
}

# Waits until both views show a picture; they are then in $E2E_TMP/top.ppm and
# $E2E_TMP/bottom.ppm.
wine_wait_pictures() {
    local timeout=${1:-60} start=$SECONDS view
    wine_find_views "$timeout"
    for view in top bottom; do
        until wine_grab "$view" "$E2E_TMP/$view.ppm" && wine_has_picture "$E2E_TMP/$view.ppm"; do
            e2e_game_running || e2e_fail "the game ended before the $view view showed a picture"
            [ $((SECONDS - start)) -lt "$timeout" ] || e2e_fail "the $view view shows no picture after ${timeout}s"
            sleep 0.2
        done
    done
}

# Waits until a view (top or bottom) is still: two pictures in a row are the same.
# The last one is then in $E2E_TMP/top.ppm or $E2E_TMP/bottom.ppm.
wine_wait_still() {
    local timeout=${2:-60} start=$SECONDS
    wine_grab "$1" "$E2E_TMP/$1.ppm"
    while :; do
        sleep 0.3
        mv "$E2E_TMP/$1.ppm" "$E2E_TMP/$1.previous.ppm"
        wine_grab "$1" "$E2E_TMP/$1.ppm"
        [ "$(wine_compare "$E2E_TMP/$1.previous.ppm" "$E2E_TMP/$1.ppm")" = "mean 0.0000 0.0000 0.0000 % block 0.00 %" ] &&
            return 0
        e2e_game_running || e2e_fail "the game ended while the $1 view moved"
        [ $((SECONDS - start)) -lt "$timeout" ] || e2e_fail "the $1 view is still moving after ${timeout}s"
    done
}

# Holds keys down until a view (top or bottom) no longer matches a picture of it,
# then lets them go: wine_hold_until_moved <view> <picture> <seconds> <key>...
# The keys reach the game only once Wine's window has the keyboard, which on a busy
# machine may take a while after the X server gave it the focus; a view that has
# not moved after <seconds> fails the test.
wine_hold_until_moved() {
    local view=$1 before=$2 timeout=$3 start=$SECONDS
    shift 3
    e2e_keydown "$@"
    while wine_grab "$view" "$E2E_TMP/$view.held.ppm" && wine_compare "$before" "$E2E_TMP/$view.held.ppm" >/dev/null; do
        e2e_game_running || { e2e_keyup "$@"; e2e_fail "the game ended while $* were held"; }
        [ $((SECONDS - start)) -lt "$timeout" ] ||
            { e2e_keyup "$@"; e2e_fail "the $view view has not moved with $* held for ${timeout}s"; }
        sleep 0.2
    done
    e2e_keyup "$@"
    e2e_log "the $view view moved with $* held for $((SECONDS - start))s or less"
}

# Compares two pictures; prints the figures, and returns 0 where they match.
wine_compare() { "$WINE_TOOLS/compare_pictures" "$@"; }

# Waits until both of the stand-in's views show a picture in its main window (found
# by e2e_wait_window), and cuts them from a screenshot to the parts that show:
# $E2E_TMP/standin.top.ppm and $E2E_TMP/standin.bottom.ppm, (W - 8) x H and
# (W - 8) x (H - 29).
wine_standin_pictures() {
    local timeout=${1:-60} start=$SECONDS shot=$E2E_TMP/standin
    e2e_read_view_size
    e2e_window_geometry
    while :; do
        e2e_screenshot "$shot.png"
        convert "$shot.png" -crop "${E2E_WIDTH}x${E2E_VIEW_H}+${E2E_X}+${E2E_Y}" +repage "$shot.top.ppm" &&
            convert "$shot.png" -crop "${E2E_WIDTH}x$((E2E_HEIGHT - E2E_VIEW_H - 1))+${E2E_X}+$((E2E_Y + E2E_VIEW_H + 1))" \
                +repage "$shot.bottom.ppm" || e2e_fail "cannot cut the stand-in's views"
        wine_has_picture "$shot.top.ppm" && wine_has_picture "$shot.bottom.ppm" && return 0
        e2e_game_running || e2e_fail "the stand-in ended before its views showed a picture"
        [ $((SECONDS - start)) -lt "$timeout" ] || e2e_fail "the stand-in's views show no picture after ${timeout}s"
        sleep 0.2
    done
}

# Releasing Escape in the main window ends the game with status 0.
wine_end_with_escape() {
    e2e_focus
    e2e_keydown Escape
    e2e_keyup Escape
    e2e_wait_exit 30
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "Escape: exit status $E2E_STATUS"
}

# A view's picture cut to the size of another picture, from its top left corner.
wine_cut_like() {
    convert "$1" -crop "$(identify -format '%wx%h' "$2")+0+0" +repage "$3" || e2e_fail "cannot cut $1"
}
