# End-to-end test helpers, sourced by tests/e2e/test_*.sh, which are run as
#   bash tests/e2e/test_X.sh <game binary> <data folder>
# Each script gets a private Xvfb display, a copy of the data folder to run the game
# in, and a clean-up on exit that stops the game and the display.

set -u

E2E_GAME=$(readlink -f "${1:?usage: $0 <game binary> <data folder>}")
E2E_DATA=$(readlink -f "${2:?usage: $0 <game binary> <data folder>}")
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/vello-e2e.XXXXXX")
E2E_XVFB_PID=""
E2E_GAME_PID=""
E2E_WINDOW=""
E2E_STATUS=""
E2E_ENV=(ALSOFT_DRIVERS=null)  # the game's environment, on top of the test's own
E2E_LAUNCHER=()                # what runs the game's binary: nothing, or Wine

e2e_log() { echo "[$(basename "$0")] $*" >&2; }

e2e_fail() {
    e2e_log "FAIL: $*"
    if [ -s "$E2E_TMP/game.stderr" ]; then
        e2e_log "the game's standard error:"
        tail -n 50 "$E2E_TMP/game.stderr" | sed 's/^/    /' >&2
    fi
    exit 1
}

# A test that cannot run here ends as skipped (status 77, which ctest counts as a
# skip), except in CI (CI set, as .ci/run's machines set it), where every test must run.
e2e_skip() {
    case ${CI:-} in
    "" | false | 0) e2e_log "SKIP: $*"; exit 77 ;;
    *) e2e_fail "$* (in CI every test must run)" ;;
    esac
}

e2e_stop_game() {
    if [ -n "$E2E_GAME_PID" ] && kill -0 "$E2E_GAME_PID" 2>/dev/null; then
        kill "$E2E_GAME_PID" 2>/dev/null
        sleep 0.5
        kill -9 "$E2E_GAME_PID" 2>/dev/null
    fi
    if [ -n "$E2E_GAME_PID" ]; then wait "$E2E_GAME_PID" 2>/dev/null; fi
    E2E_GAME_PID=""
}

e2e_cleanup() {
    e2e_stop_game
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
    fi
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

# Starts a private Xvfb, which picks a free display number itself (so that tests
# running side by side never share one), and points DISPLAY at it.
e2e_start_display() {
    local tries number=""
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$E2E_TMP/display" \
        >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    for tries in $(seq 1 200); do
        number=$(head -1 "$E2E_TMP/display" 2>/dev/null)
        if [ -n "$number" ] && DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
            export DISPLAY=":$number"
            return 0
        fi
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    e2e_fail "cannot start Xvfb"
}

# A fresh copy of the data folder, the game's working folder: $E2E_RUN.
e2e_prepare_folder() {
    E2E_RUN="$E2E_TMP/run.$RANDOM"
    mkdir -p "$E2E_RUN"
    cp -R "$E2E_DATA/." "$E2E_RUN/"
}

# Sound goes to a wave file instead of being discarded (call before e2e_start_game).
e2e_use_wave_output() {
    local wave=$1
    printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$wave" >"$E2E_TMP/alsoft.conf"
    E2E_ENV=(-u ALSOFT_DRIVERS ALSOFT_CONF="$E2E_TMP/alsoft.conf")
}

# Starts the game in the background in $E2E_RUN.
e2e_start_game() {
    (cd "$E2E_RUN" && exec env "${E2E_ENV[@]}" "${E2E_LAUNCHER[@]}" "$E2E_GAME" \
        >"$E2E_TMP/game.stdout" 2>"$E2E_TMP/game.stderr") &
    E2E_GAME_PID=$!
}

e2e_game_running() { [ -n "$E2E_GAME_PID" ] && kill -0 "$E2E_GAME_PID" 2>/dev/null; }

# The game's shown main window, or nothing.
e2e_find_window() {
    xdotool search --onlyvisible --name '^Vellomandry$' 2>/dev/null | head -1
}

# Waits until the main window is shown: $E2E_WINDOW.
e2e_wait_window() {
    local timeout=${1:-60} waited=0
    while [ "$waited" -lt $((timeout * 10)) ]; do
        E2E_WINDOW=$(e2e_find_window)
        [ -n "$E2E_WINDOW" ] && return 0
        e2e_game_running || e2e_fail "the game ended before its window appeared"
        sleep 0.1
        waited=$((waited + 1))
    done
    e2e_fail "no main window after ${timeout}s"
}

# No window manager runs: the window gets the input focus explicitly.
e2e_focus() {
    xdotool windowfocus --sync "$E2E_WINDOW" || e2e_fail "cannot focus the main window"
}

e2e_keydown() { xdotool keydown "$@"; }
e2e_keyup() { xdotool keyup "$@"; }
e2e_tap() { xdotool keydown "$1"; sleep "${2:-0.1}"; xdotool keyup "$1"; }

# Closes the window from outside, as a close command does.
e2e_close_window() { xdotool windowclose "$E2E_WINDOW"; }

# The main window's client area on the screen: E2E_X E2E_Y E2E_WIDTH E2E_HEIGHT.
e2e_window_geometry() {
    local info
    info=$(xwininfo -id "$E2E_WINDOW") || e2e_fail "no window information"
    E2E_X=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
    E2E_Y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
    E2E_WIDTH=$(echo "$info" | awk '/Width:/ {print $2}')
    E2E_HEIGHT=$(echo "$info" | awk '/Height:/ {print $2}')
}

e2e_screenshot() { import -window root "$1" || e2e_fail "cannot take a screenshot"; }

# The colour of one pixel of a screenshot, as #RRGGBB.
e2e_pixel() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -1 | grep -o '#[0-9A-Fa-f]\{6\}' | head -1 |
        tr 'a-f' 'A-F'
}

# Colours of one row of a screenshot from x0 to x1 (exclusive), one a line.
e2e_row() {
    convert "$1" -crop "$(($3 - $2))x1+$2+$4" +repage -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | tr 'a-f' 'A-F'
}

# Waits for the game to end: $E2E_STATUS is its exit status.
e2e_wait_exit() {
    local timeout=${1:-30} waited=0
    while e2e_game_running && [ "$waited" -lt $((timeout * 10)) ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    e2e_game_running && e2e_fail "the game did not end within ${timeout}s"
    wait "$E2E_GAME_PID"
    E2E_STATUS=$?
    E2E_GAME_PID=""
}

# The view size from param.qvd: $E2E_VIEW_W, $E2E_VIEW_H (big-endian at bytes 10 and 14).
e2e_read_view_size() {
    local file=${1:-$E2E_DATA/param.qvd}
    E2E_VIEW_W=$(od -An -tu1 -j10 -N4 "$file" | awk '{print ($1*16777216)+($2*65536)+($3*256)+$4}')
    E2E_VIEW_H=$(od -An -tu1 -j14 -N4 "$file" | awk '{print ($1*16777216)+($2*65536)+($3*256)+$4}')
    [ -n "$E2E_VIEW_W" ] && [ -n "$E2E_VIEW_H" ] || e2e_fail "cannot read the view size from $file"
}

# Starts the game and watches it end by itself within $1 seconds without ever
# showing a window: $E2E_STATUS is its exit status ($2 names the case).
e2e_run_without_window() {
    local tenths=$(($1 * 10)) waited=0
    e2e_start_game
    while e2e_game_running && [ "$waited" -lt "$tenths" ]; do
        [ -z "$(e2e_find_window)" ] || e2e_fail "$2: a window appeared"
        sleep 0.1
        waited=$((waited + 1))
    done
    e2e_wait_exit 1
}
