# Parameter files whose views no window can hold: start-up ends within 10 s with
# status 255 and one line on standard error, and no window is shown.
. "$(dirname "$0")/lib.sh"

e2e_start_display

# Each case writes 26 bytes over the copied param.qvd.
views_65535() {  # the player keys of the generated file, then views of 65535 x 65535
    head -c 10 "$E2E_DATA/param.qvd" >"$1"
    printf '\0\0\377\377\0\0\377\377\0\0\0\5\0\0\0\120' >>"$1"
}
views_16384x8000() {  # windows a display could show, larger than a 32-bit process can hold
    head -c 10 "$E2E_DATA/param.qvd" >"$1"
    printf '\0\0\100\0\0\0\37\100\0\0\0\5\0\0\0\120' >>"$1"
}
not_a_parameter_file() { printf 'this is not a param file.\n' >"$1"; }

for case in views_65535 views_16384x8000 not_a_parameter_file; do
    e2e_prepare_folder
    "$case" "$E2E_RUN/param.qvd"
    [ "$(wc -c <"$E2E_RUN/param.qvd")" -eq 26 ] || e2e_fail "$case: the file is not 26 bytes"
    e2e_run_without_window 10 "$case"
    [ "$E2E_STATUS" -eq 255 ] || e2e_fail "$case: exit status $E2E_STATUS"
    lines=$(wc -l <"$E2E_TMP/game.stderr")
    [ "$lines" -eq 1 ] || e2e_fail "$case: $lines lines on standard error"
    e2e_log "$case: $(cat "$E2E_TMP/game.stderr")"
done
e2e_log "ok"
