# Held keys steer each player through DirectInput: with a player's thrust and steer
# keys held until that player's view no longer matches its picture from before (at
# most 30 s: the keys reach the game once Wine's window has the keyboard),
# while the other view's maze stays where it was: a mean absolute difference within
# 1 % in every channel (the moving ship may show in it, a small part of the picture).
# Under Xvfb the views present at their own pace, so how far a view turns is left
# open; after the keys are let go, both views are compared once they are still. Each
# player starts a game of its own, so that one player's moves never bring its ship
# into the other's way.
. "$(dirname "$0")/wine.sh"

# The largest mean absolute difference of any channel between two pictures, in percent.
mean_difference() { wine_compare "$1" "$2" | awk '{ m = $2; if ($3 > m) m = $3; if ($4 > m) m = $4; print m }'; }

e2e_start_display
while read -r player keys moving staying; do
    e2e_prepare_folder
    wine_start_game
    e2e_wait_window 60
    wine_wait_pictures 60
    wine_wait_still top 60
    wine_wait_still bottom 60
    e2e_focus
    mv "$E2E_TMP/top.ppm" "$E2E_TMP/before.top.ppm"
    mv "$E2E_TMP/bottom.ppm" "$E2E_TMP/before.bottom.ppm"
    # shellcheck disable=SC2086
    wine_hold_until_moved "$moving" "$E2E_TMP/before.$moving.ppm" 30 ${keys//+/ }
    wine_wait_still top 60
    wine_wait_still bottom 60
    moved=$(wine_compare "$E2E_TMP/before.$moving.ppm" "$E2E_TMP/$moving.ppm") &&
        e2e_fail "player $player ($keys) left the $moving view as it was: $moved"
    stayed=$(mean_difference "$E2E_TMP/before.$staying.ppm" "$E2E_TMP/$staying.ppm")
    e2e_log "player $player ($keys): the $moving view $moved; the $staying view's largest mean $stayed %"
    awk -v d="$stayed" 'BEGIN { exit !(d <= 1) }' || e2e_fail "player $player ($keys) moved the $staying view's maze"
    wine_end_with_escape
done <<'CASES'
1 w+a top bottom
2 Up+Left bottom top
CASES
e2e_log "ok"
