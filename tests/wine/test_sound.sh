# Sound plays on Wine's DirectSound: the music's samples reach the audio output (a
# wave file written by ALSA), not silence.
. "$(dirname "$0")/wine.sh"

e2e_start_display
e2e_prepare_folder
WAVE="$E2E_TMP/output.wav"
wine_use_wave_output "$WAVE"
e2e_start_game
e2e_wait_window 60

# The output grows from the start; wait until its last seconds are loud.
level=0
until awk -v l="$level" 'BEGIN { exit !(l > 0.01) }'; do
    e2e_game_running || e2e_fail "the game ended by itself"
    [ "$SECONDS" -lt 90 ] || e2e_fail "the output is still silent (RMS $level)"
    sleep 0.5
    read -r level seconds_out < <(python3 "$(dirname "$0")/../e2e/wave_level.py" "$WAVE" 2>/dev/null || echo 0 0)
done
e2e_log "audio output: ${seconds_out}s, RMS of the last seconds $level"
wine_end_with_escape
e2e_log "ok"
