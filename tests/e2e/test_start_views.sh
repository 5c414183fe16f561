# From the start positions the top view shows player 2's ship straight ahead and the
# maze; the bottom view shows the maze and, with player 1 behind it, no ship ahead.
. "$(dirname "$0")/lib.sh"
PIXELS="python3 $(dirname "$0")/pixels.py"

e2e_start_display
e2e_read_view_size
H=$E2E_VIEW_H
e2e_prepare_folder
e2e_start_game
e2e_wait_window 120
e2e_window_geometry
sleep 2
e2e_screenshot "$E2E_TMP/start.png"
SHOT="$E2E_TMP/start.png"
TOP=$E2E_Y
BOTTOM=$((E2E_Y + H + 1))
BOTTOM_ROWS=$((E2E_HEIGHT - H - 1))
CENTRE=$((E2E_X + E2E_WIDTH / 2))

# Player 2's ship: cyan, in the middle of the top view, above player 1's own ship.
ahead=$($PIXELS cyan "$SHOT" $((CENTRE - 60)) "$TOP" 120 "$H")
[ "$ahead" -gt 30 ] || e2e_fail "no ship ahead in the top view ($ahead pixels)"
[ "$($PIXELS cyan "$SHOT" "$E2E_X" "$TOP" $((CENTRE - 60 - E2E_X)) "$H")" -eq 0 ] ||
    e2e_fail "the ship ahead is not in the middle of the top view"

# Player 1's ship shows in the top view as its own, and nowhere in the bottom view.
[ "$($PIXELS orange "$SHOT" "$E2E_X" "$TOP" "$E2E_WIDTH" "$H")" -gt 1000 ] ||
    e2e_fail "player 1's own ship is missing from the top view"
behind=$($PIXELS orange "$SHOT" "$E2E_X" "$BOTTOM" "$E2E_WIDTH" "$BOTTOM_ROWS")
[ "$behind" -eq 0 ] || e2e_fail "the bottom view shows player 1's ship ahead ($behind pixels)"

# The maze's walls in both views.
[ "$($PIXELS wall "$SHOT" "$E2E_X" "$TOP" "$E2E_WIDTH" "$H")" -gt 1000 ] || e2e_fail "no maze in the top view"
[ "$($PIXELS wall "$SHOT" "$E2E_X" "$BOTTOM" "$E2E_WIDTH" "$BOTTOM_ROWS")" -gt 1000 ] ||
    e2e_fail "no maze in the bottom view"

# Both views are cleared to opaque blue where nothing is drawn: the sky above the maze.
[ "$(e2e_pixel "$SHOT" $((E2E_X + 10)) $((TOP + 10)))" = "#0000FF" ] || e2e_fail "the top view is not cleared blue"
[ "$(e2e_pixel "$SHOT" $((E2E_X + 10)) $((BOTTOM + 10)))" = "#0000FF" ] || e2e_fail "the bottom view is not cleared blue"

e2e_close_window
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
e2e_log "ok"
