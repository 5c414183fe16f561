"""Counts pixels of one kind in a region of a screenshot.

    python3 pixels.py KIND SHOT.png X Y WIDTH HEIGHT

KIND is "black" (all channels below 16), "glow" (the warm yellow-white that an
engine glow adds over the scene), "orange" and "cyan" (player 1's and player 2's
ships), or "wall" (the maze's steel-blue panels). Prints the count.
"""
import subprocess
import sys

KINDS = {
    "black": lambda r, g, b: r < 16 and g < 16 and b < 16,
    "glow": lambda r, g, b: r > 200 and g > 180 and b < 170,
    "orange": lambda r, g, b: r > 200 and 100 < g < 210 and b < 100,
    "cyan": lambda r, g, b: r < 120 and g > 200 and b > 200,
    "wall": lambda r, g, b: 20 < r < 130 and 40 < g < 160 and 100 < b < 210,
}


def region_pixels(shot, x, y, width, height):
    ppm = subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                          "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    magic, w, h, _, data = ppm.split(maxsplit=4)
    assert magic == b"P6"
    count = int(w) * int(h)
    return [(data[3 * i], data[3 * i + 1], data[3 * i + 2]) for i in range(count)]


def main():
    kind, shot = sys.argv[1], sys.argv[2]
    x, y, width, height = (int(v) for v in sys.argv[3:7])
    test = KINDS[kind]
    print(sum(1 for r, g, b in region_pixels(shot, x, y, width, height) if test(r, g, b)))


if __name__ == "__main__":
    main()
