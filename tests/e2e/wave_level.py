"""The loudness of a wave file's last seconds.

    python3 wave_level.py OUTPUT.wav

Prints the RMS of the mixed-down samples from 3 s to 0.5 s before the end, and the
length in seconds. The file may still be growing: its data runs to the end.
"""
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
