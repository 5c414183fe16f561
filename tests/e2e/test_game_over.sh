# With no starting energy, player 1 fires straight ahead from the start, the missile
# hits player 2, and about 300 frames later the bottom view shows "GAME OVER" in blue
# on black, and the top view never does.
. "$(dirname "$0")/lib.sh"
PIXELS="python3 $(dirname "$0")/pixels.py"

e2e_start_display
e2e_read_view_size
H=$E2E_VIEW_H
e2e_prepare_folder
# Starting energy 0: bytes 18 to 21.
printf '\0\0\0\0' | dd of="$E2E_RUN/param.qvd" bs=1 seek=18 conv=notrunc status=none

e2e_start_game
e2e_wait_window 120
e2e_focus
e2e_window_geometry

# Black pixels where the text's line stands in a view (client rows 40 to 70 of it).
text_black() {  # shot, view top row
    $PIXELS black "$1" $((E2E_X + 20)) $((E2E_Y + $2 + 40)) 240 30
}

sleep 1
e2e_screenshot "$E2E_TMP/before.png"
[ "$(text_black "$E2E_TMP/before.png" $((H + 1)))" -eq 0 ] || e2e_fail "text before the game is over"

e2e_keydown s
sleep 1.5
e2e_keyup s

# The text is drawn into the bottom window by the top view's frame and covered by the
# bottom view's next picture, so it shows for part of each frame: look several times.
shown=0
for attempt in $(seq 1 150); do
    e2e_game_running || e2e_fail "the game ended by itself"
    e2e_screenshot "$E2E_TMP/shot.png"
    [ "$(text_black "$E2E_TMP/shot.png" 0)" -eq 0 ] || e2e_fail "GAME OVER over the winner's view"
    if [ "$(text_black "$E2E_TMP/shot.png" $((H + 1)))" -gt 200 ]; then
        shown=1
        cp "$E2E_TMP/shot.png" "${E2E_KEEP:-$E2E_TMP}/game_over.png" 2>/dev/null
        break
    fi
    sleep 0.2
done
[ "$shown" -eq 1 ] || e2e_fail "no GAME OVER over the bottom view"

# Blue letters stand on that black.
blue=$(convert "$E2E_TMP/shot.png" -crop "240x30+$((E2E_X + 20))+$((E2E_Y + H + 1 + 40))" +repage \
       -depth 8 txt:- | grep -c -i '#0000FF')
[ "$blue" -gt 20 ] || e2e_fail "the text is not blue"

e2e_close_window
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
e2e_log "ok"
