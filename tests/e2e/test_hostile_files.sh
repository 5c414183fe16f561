# Damaged and hostile data files (tests/hostile/<data file>/), each in place of the
# data file its folder is named after: within 10 s the game either ends with status 255
# and one line on standard error naming the file (for a parameter file, one line on
# why it ended), or it runs and closes normally.
# Never a signal, an abort or a hang.
. "$(dirname "$0")/lib.sh"

HOSTILE=$(readlink -f "${VELLO_HOSTILE:-$(dirname "$0")/../hostile}")
[ -d "$HOSTILE" ] || e2e_skip "no hostile files at $HOSTILE"

e2e_start_display

# Runs the game on one file; fails the test on anything but a defined outcome.
try_file() {
    local file=$1 target=$2 waited=0 lines
    e2e_prepare_folder
    cp "$file" "$E2E_RUN/$target"
    e2e_start_game
    E2E_WINDOW=""
    while e2e_game_running && [ -z "$E2E_WINDOW" ] && [ "$waited" -lt 100 ]; do
        sleep 0.1
        waited=$((waited + 1))
        E2E_WINDOW=$(e2e_find_window)
    done
    if [ -n "$E2E_WINDOW" ]; then
        sleep 1
        e2e_game_running || e2e_fail "$file: the game ended after showing its window"
        e2e_close_window
        e2e_wait_exit 10
        [ "$E2E_STATUS" -eq 0 ] || e2e_fail "$file: the running game closed with status $E2E_STATUS"
        e2e_log "$file: runs"
        return
    fi
    e2e_game_running && e2e_fail "$file: neither ended nor showed its window within 10 s"
    e2e_wait_exit 1
    [ "$E2E_STATUS" -eq 255 ] || e2e_fail "$file: exit status $E2E_STATUS"
    # The same refusal made again is summed up in a last line of its own.
    lines=$(grep -c -v '^(the lines above came [0-9]* more times)$' "$E2E_TMP/game.stderr")
    # What a parameter file sets (a view size, say) is refused where it is used.
    [ "$lines" -eq 1 ] && { [ "$target" = "param.qvd" ] || grep -q -F "$target" "$E2E_TMP/game.stderr"; } ||
        e2e_fail "$file: standard error should be one line naming $target"
    e2e_log "$file: ends with 255: $(head -1 "$E2E_TMP/game.stderr")"
}

count=0
for folder in "$HOSTILE"/*/; do
    target=$(basename "$folder")
    for file in "$folder"*; do
        [ -f "$file" ] || continue
        try_file "$file" "$target"
        count=$((count + 1))
    done
done
[ "$count" -gt 0 ] || e2e_fail "no files in $HOSTILE"
e2e_log "ok: $count files"
