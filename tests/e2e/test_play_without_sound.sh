# What tools/play.sh relies on to play without an audio device: the audio probe
# (beside the game's binary) says no where the game's sound system cannot open, and
# yes on OpenAL Soft's null output; the game itself, with no device, ends with status
# 255 and one line that says how to play silently.
. "$(dirname "$0")/lib.sh"

probe=$(dirname "$E2E_GAME")/audio_probe
[ -x "$probe" ] || e2e_fail "no audio probe at $probe"
ALSOFT_DRIVERS=no-such-driver "$probe" 2>/dev/null && e2e_fail "the probe opened a device that does not exist"
ALSOFT_DRIVERS=null "$probe" || e2e_fail "the probe did not open the null output"

e2e_start_display
e2e_prepare_folder
E2E_ENV=(ALSOFT_DRIVERS=no-such-driver)
e2e_run_without_window 10 "no audio device"
[ "$E2E_STATUS" -eq 255 ] || e2e_fail "exit status $E2E_STATUS with no audio device"
lines=$(wc -l <"$E2E_TMP/game.stderr")
[ "$lines" -eq 1 ] && grep -q -F "(to play without sound: ALSOFT_DRIVERS=null)" "$E2E_TMP/game.stderr" ||
    e2e_fail "standard error should be one line saying how to play without sound"
e2e_log "ok: $(cat "$E2E_TMP/game.stderr")"
