# Started where its parameter file is missing or short, the game ends with status
# 255 and one line on standard error: start-up failed, the game reads param.qvd and
# its data from the folder it starts in, and that folder by name.
. "$(dirname "$0")/lib.sh"

e2e_start_display

# Each case turns a fresh copy of the data folder into the folder the game starts in.
outside_the_data_folder() { find "$1" -mindepth 1 -delete; }
param_qvd_of_25_bytes() { head -c 25 "$E2E_DATA/param.qvd" >"$1/param.qvd"; }
param_qvd_empty() { : >"$1/param.qvd"; }

for case in outside_the_data_folder param_qvd_of_25_bytes param_qvd_empty; do
    e2e_prepare_folder
    "$case" "$E2E_RUN"
    e2e_run_without_window 10 "$case"
    [ "$E2E_STATUS" -eq 255 ] || e2e_fail "$case: exit status $E2E_STATUS"
    lines=$(wc -l <"$E2E_TMP/game.stderr")
    [ "$lines" -eq 1 ] || e2e_fail "$case: $lines lines on standard error"
    said=$(cat "$E2E_TMP/game.stderr")
    for part in "start-up failed" "param.qvd" "the folder it starts in" "$(cd "$E2E_RUN" && pwd -P)"; do
        [[ $said == *"$part"* ]] || e2e_fail "$case: the line does not say \"$part\""
    done
    e2e_log "$case: $said"
done
e2e_log "ok"
