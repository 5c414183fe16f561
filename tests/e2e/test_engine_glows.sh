# Holding thrust makes player 1's engine glows grow behind its ship in the top view;
# at rest they show nothing.
. "$(dirname "$0")/lib.sh"
PIXELS="python3 $(dirname "$0")/pixels.py"

e2e_start_display
e2e_read_view_size
W=$E2E_VIEW_W
H=$E2E_VIEW_H
e2e_prepare_folder
e2e_start_game
e2e_wait_window 120
e2e_focus
e2e_window_geometry

# The lower half of the top view, around the own ship.
glow() { $PIXELS glow "$1" "$E2E_X" $((E2E_Y + H / 2)) "$E2E_WIDTH" $((H / 2)); }

sleep 1.5
e2e_screenshot "$E2E_TMP/rest.png"
at_rest=$(glow "$E2E_TMP/rest.png")
[ "$at_rest" -lt 50 ] || e2e_fail "glows at rest: $at_rest pixels"

# The glows grow with the speed, frame by frame: a slow machine (or a sanitized
# build) takes longer to get there, so look again until they show.
e2e_keydown w
thrusting=0
for look in $(seq 1 12); do
    sleep 1
    e2e_screenshot "$E2E_TMP/thrust.png"
    thrusting=$(glow "$E2E_TMP/thrust.png")
    [ "$thrusting" -gt 1000 ] && break
done
e2e_keyup w
e2e_log "glow pixels at rest $at_rest, thrusting $thrusting"
[ "$thrusting" -gt 1000 ] || e2e_fail "no engine glows while thrusting"

e2e_close_window
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"
e2e_log "ok"
