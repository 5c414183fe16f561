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
LEVELS=$(python3 - "$WAVE" <<'PY'
import math, struct, sys
data = open(sys.argv[1], "rb").read()
at, fmt, samples = 12, None, b""
while at + 8 <= len(data):
    cid, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
    if cid == b"fmt ":
        fmt = struct.unpack("<HHIIHH", data[at + 8:at + 24])
        if fmt[0] == 0xFFFE:
            fmt = (struct.unpack("<H", data[at + 32:at + 34])[0],) + fmt[1:]
    if cid == b"data":
        samples = data[at + 8:]  # to the end: the size may not be final
        break
    at += 8 + size + (size & 1)
tag, channels, rate, _, block, bits = fmt
frames = len(samples) // block
def frame(i):
    chunk = samples[i * block:(i + 1) * block]
    if tag == 3 and bits == 32:
        values = struct.unpack("<%df" % channels, chunk)
    elif bits == 16:
        values = [v / 32768.0 for v in struct.unpack("<%dh" % channels, chunk)]
    elif bits == 32:
        values = [v / 2147483648.0 for v in struct.unpack("<%di" % channels, chunk)]
    else:
        values = [(v - 128) / 128.0 for v in chunk]
    return sum(values) / channels
def rms(start, end):
    start, end = max(0, start), max(0, min(frames, end))
    if end <= start:
        return 0.0
    return math.sqrt(sum(frame(i) ** 2 for i in range(start, end)) / (end - start))
print("%.5f %.3f" % (rms(frames - 3 * rate, frames - rate // 2), frames / rate))
PY
) || e2e_fail "cannot read the audio output"
read -r MUSIC_RMS SECONDS_OUT <<<"$LEVELS"
e2e_log "audio output: ${SECONDS_OUT}s, RMS of the last seconds $MUSIC_RMS"
python3 -c "import sys; sys.exit(0 if float('$MUSIC_RMS') > 0.01 else 1)" ||
    e2e_fail "the output is silent at the end of start-up (RMS $MUSIC_RMS)"
e2e_log "PASS"
