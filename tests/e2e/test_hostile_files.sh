# Damaged and hostile data files (tests/hostile/<data file>/), each in place of the
# data file its folder is named after: within 10 s the game either ends with status 255
# and one line on standard error naming the file (for a parameter file, one line on
# why it ended), or it runs and closes normally. Never a signal, an abort or a hang.
# Whatever the file holds, each line on standard error is a platform call's own, in
# printable characters, at most 200 of them.
#
# VELLO_HOSTILE names another folder laid out the same way (the fuzz targets'
# regression files, say, each in a folder named after a data file of its kind), and
# VELLO_HOSTILE_SECONDS a longer wait for files that are costly by design.
. "$(dirname "$0")/lib.sh"

HOSTILE=$(readlink -f "${VELLO_HOSTILE:-$(dirname "$0")/../hostile}")
[ -d "$HOSTILE" ] || e2e_skip "no hostile files at $HOSTILE"

SECONDS_EACH=${VELLO_HOSTILE_SECONDS:-10}

e2e_start_display

# Fails the test on a line that is too long, holds what no line should, or does
# not start with the name of the call that said it ("mmioOpen: ...").
check_lines() {
    local file=$1 bad
    bad=$(LC_ALL=C grep -n -v -E '^(\(the lines above came [0-9]+ more times\)|[A-Za-z][A-Za-z0-9]*: [ -~]*)$' \
        "$E2E_TMP/game.stderr" | head -1)
    [ -z "$bad" ] || e2e_fail "$file: a line not the stand-in's own: $bad"
    bad=$(LC_ALL=C awk 'length($0) > 200 { print NR ": " length($0) " characters"; exit }' "$E2E_TMP/game.stderr")
    [ -z "$bad" ] || e2e_fail "$file: line $bad"
}

# Runs the game on one file; fails the test on anything but a defined outcome.
try_file() {
    local file=$1 target=$2 waited=0 lines
    e2e_prepare_folder
    cp "$file" "$E2E_RUN/$target"
    e2e_start_game
    E2E_WINDOW=""
    while e2e_game_running && [ -z "$E2E_WINDOW" ] && [ "$waited" -lt $((SECONDS_EACH * 10)) ]; do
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
        check_lines "$file"
        e2e_log "$file: runs"
        return
    fi
    e2e_game_running && e2e_fail "$file: neither ended nor showed its window within $SECONDS_EACH s"
    e2e_wait_exit 1
    [ "$E2E_STATUS" -eq 255 ] || e2e_fail "$file: exit status $E2E_STATUS"
    check_lines "$file"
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
