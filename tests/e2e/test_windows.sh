# The main window and its two views; Escape and closing end the game with status 0;
# without a usable parameter file the game ends with status 255 before any window.
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_read_view_size
W=$E2E_VIEW_W
H=$E2E_VIEW_H
e2e_log "views of $W x $H"

# --- The main window: W x 2H outside, frame and caption included. Its frame is
# 4 pixels on each side with a 20-pixel caption, so the client area is exactly
# (W - 8) x (2H - 28).
e2e_prepare_folder
e2e_start_game
e2e_wait_window 120
e2e_window_geometry
e2e_log "client area ${E2E_WIDTH}x${E2E_HEIGHT} at ($E2E_X,$E2E_Y)"
[ "$E2E_WIDTH" -eq $((W - 8)) ] || e2e_fail "client width $E2E_WIDTH for outer width $W, not $((W - 8))"
[ "$E2E_HEIGHT" -eq $((2 * H - 28)) ] ||
    e2e_fail "client height $E2E_HEIGHT for outer height $((2 * H)), not $((2 * H - 28))"
[ "$E2E_X" -ge 100 ] && [ "$E2E_X" -le 116 ] && [ "$E2E_Y" -ge 100 ] && [ "$E2E_Y" -le 140 ] ||
    e2e_fail "the window is not at (100, 100)"

# --- The two views: the top one from row 0, the bottom one from row H + 1; the row
# between them is the main window's own.
sleep 3
e2e_screenshot "$E2E_TMP/views.png"
region_max() {  # width height x y, in client coordinates
    convert "$E2E_TMP/views.png" -crop "$1x$2+$((E2E_X + $3))+$((E2E_Y + $4))" +repage -format '%[max]' info:
}
[ "$(region_max "$E2E_WIDTH" 1 0 "$H")" = "0" ] || e2e_fail "row $H between the views is not empty"
[ "$(region_max "$E2E_WIDTH" "$H" 0 0)" != "0" ] || e2e_fail "the top view shows nothing"
[ "$(region_max "$E2E_WIDTH" $((E2E_HEIGHT - H - 1)) 0 $((H + 1)))" != "0" ] || e2e_fail "the bottom view shows nothing"
[ "$(region_max "$E2E_WIDTH" 1 0 $((H - 1)))" != "0" ] || e2e_fail "the top view does not reach row $((H - 1))"
[ "$(region_max "$E2E_WIDTH" 1 0 $((H + 1)))" != "0" ] || e2e_fail "the bottom view does not start at row $((H + 1))"

# --- Pressing Escape does nothing; releasing it ends the game.
e2e_focus
e2e_keydown Escape
sleep 1
e2e_game_running || e2e_fail "pressing Escape ended the game"
e2e_keyup Escape
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "Escape: exit status $E2E_STATUS"

# --- Closing the main window ends the game.
e2e_prepare_folder
e2e_start_game
e2e_wait_window 120
sleep 1
e2e_close_window
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "close: exit status $E2E_STATUS"

# --- Without param.qvd, or with a short one: status 255, and no window was shown.
no_window_run() {
    e2e_run_without_window 60 "$1"
    [ "$E2E_STATUS" -eq 255 ] || e2e_fail "$1: exit status $E2E_STATUS"
}
e2e_prepare_folder
rm "$E2E_RUN/param.qvd"
no_window_run "no param.qvd"
e2e_prepare_folder
head -c 20 "$E2E_DATA/param.qvd" >"$E2E_RUN/param.qvd"
no_window_run "a short param.qvd"

e2e_log "passed"
