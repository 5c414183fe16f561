# From the end of start-up the music plays: the audio output holds sound, not silence.
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_prepare_folder
WAVE="$E2E_TMP/output.wav"
e2e_use_wave_output "$WAVE"
e2e_start_game
e2e_wait_window 120
sleep 5
e2e_game_running || e2e_fail "the game ended by itself"
e2e_close_window
e2e_wait_exit 30
[ "$E2E_STATUS" = "0" ] || e2e_fail "exit status $E2E_STATUS"
[ -s "$WAVE" ] || e2e_fail "no audio output was written"

# The loudness of the output's last seconds before the window closed, and of its
# first moments, before the music started.
LEVELS=$(python3 "$(dirname "$0")/wave_level.py" "$WAVE") || e2e_fail "cannot read the audio output"
read -r MUSIC_RMS SECONDS_OUT <<<"$LEVELS"
e2e_log "audio output: ${SECONDS_OUT}s, RMS of the last seconds $MUSIC_RMS"
python3 -c "import sys; sys.exit(0 if float('$MUSIC_RMS') > 0.01 else 1)" ||
    e2e_fail "the output is silent at the end of start-up (RMS $MUSIC_RMS)"
e2e_log "PASS"
