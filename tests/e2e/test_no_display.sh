# With no X display that answers, the game ends at once with status 255 and one
# line on standard error, instead of running on with no window anywhere.
. "$(dirname "$0")/lib.sh"

# A display number that no server holds.
number=990
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
e2e_prepare_folder
(cd "$E2E_RUN" && exec env -u WAYLAND_DISPLAY DISPLAY=":$number" ALSOFT_DRIVERS=null timeout 10 "$E2E_GAME" \
    >"$E2E_TMP/game.stdout" 2>"$E2E_TMP/game.stderr")
status=$?
[ "$status" -ne 124 ] || e2e_fail "the game was still running after 10 s"
[ "$status" -eq 255 ] || e2e_fail "exit status $status"
lines=$(wc -l <"$E2E_TMP/game.stderr")
[ "$lines" -eq 1 ] || e2e_fail "$lines lines on standard error"
e2e_log "ok: $(cat "$E2E_TMP/game.stderr")"
