# With one mesh file missing, start-up ends with status 255 and no window stays.
. "$(dirname "$0")/wine.sh"

e2e_start_display
e2e_prepare_folder
rm "$E2E_RUN/laby.x"
e2e_run_without_window 60 "without laby.x"
[ "$E2E_STATUS" -eq 255 ] || e2e_fail "without laby.x: exit status $E2E_STATUS"
[ -z "$(e2e_find_window)" ] || e2e_fail "without laby.x: a window stayed"
e2e_log "ok"
