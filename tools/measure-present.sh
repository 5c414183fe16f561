#!/usr/bin/env bash
# Measures the game idle, each build in turn (interleaved rounds), each run on a
# display of its own: CPU per presented view frame (the game's thread and the
# whole process), the spread of a view's present interval around 33.3 ms, the
# presents per view in the measured seconds, start to the first picture on the
# screen, and the peak resident size.
#
#   tools/measure-present.sh [-r ROUNDS] [-s SECONDS] <game binary> <data folder> [<game binary> <data folder> ...]
#
# A picture goes to the screen where SDL_GL_SwapWindow or glXCopySubBufferMESA
# (or, in a build that composes on the CPU, SDL_UpdateWindowSurface) returns:
# tools/present-probe.c, preloaded, notes those moments. The first 3 s after the window shows are not
# measured. The views present in turn, so a view's interval spans two pictures.
set -eu

rounds=3
seconds=10
while getopts "r:s:" option; do
    case $option in
    r) rounds=$OPTARG ;;
    s) seconds=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] && [ $(($# % 2)) -eq 0 ] || { echo "usage: $0 [-r rounds] [-s seconds] <game> <data> ..." >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vello-measure.XXXXXX")
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/probe.so" "$(dirname "$0")/present-probe.c" -ldl

one_run() {  # game data log
    local game data log=$3 xvfb number tries window pid
    game=$(readlink -f "$1")
    data=$(readlink -f "$2")
    rm -rf "$work/run" && mkdir -p "$work/run" && cp -R "$data/." "$work/run/"
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    for tries in $(seq 1 100); do
        number=$(head -1 "$work/display" 2>/dev/null || true)
        [ -n "$number" ] && DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.1
    done
    (cd "$work/run" && DISPLAY=":$number" ALSOFT_DRIVERS=null VELLO_PRESENT_LOG="$log" \
        LD_PRELOAD="$work/probe.so" exec "$game" >/dev/null 2>"$work/game.stderr") &
    pid=$!
    window=""
    for tries in $(seq 1 300); do
        window=$(DISPLAY=":$number" xdotool search --onlyvisible --name '^Vellomandry$' 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no window from $game:" >&2; cat "$work/game.stderr" >&2; }
    sleep $((seconds + 4))
    DISPLAY=":$number" xdotool windowclose "$window" 2>/dev/null || kill "$pid"
    wait "$pid" || true
    kill "$xvfb" && wait "$xvfb" 2>/dev/null || true
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq 1 "$rounds"); do
    args=("$@")
    for ((i = 0; i < ${#args[@]}; i += 2)); do
        build=$((i / 2))
        one_run "${args[i]}" "${args[i + 1]}" "$work/run.$build.$round.log"
        cp "$work/run.$build.$round.log" "$work/keep.$build.$round.log"
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$work" "$rounds" "$seconds" "$@" <<'PY'
import statistics, sys
work, rounds, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
games = sys.argv[4::2]
for build, game in enumerate(games):
    print(f"\n{game}")
    print("  round  thread ms/frame  process ms/frame  p50|dt-33.3| ms  p99|dt-33.3| ms  presents/view  first s  peak MB")
    sums = []
    for r in range(1, rounds + 1):
        start, peak, shows = 0.0, 0, []
        for line in open(f"{work}/keep.{build}.{r}.log"):
            f = line.split()
            if f[0] == "start": start = float(f[1])
            elif f[0] == "peak_kb": peak = int(f[1])
            else: shows.append(tuple(map(float, f[1:])))
        if len(shows) < 10:
            print(f"  {r}: too few pictures ({len(shows)})"); continue
        t0 = shows[0][0] + 3.0
        window = [s for s in shows if t0 <= s[0] < t0 + seconds]
        n = len(window)
        thread = (window[-1][1] - window[0][1]) / (n - 1) * 1e3
        process = (window[-1][2] - window[0][2]) / (n - 1) * 1e3
        dev = sorted(abs(window[i + 2][0] - window[i][0] - 1 / 30) * 1e3 for i in range(n - 2))
        p50, p99 = dev[len(dev) // 2], dev[min(len(dev) - 1, int(len(dev) * 0.99))]
        row = (thread, process, p50, p99, n / 2, shows[0][0] - start, peak / 1024)
        sums.append(row)
        print("  %5d  %15.2f  %16.2f  %15.2f  %15.2f  %13.1f  %7.2f  %7.1f" % ((r,) + row))
    if sums:
        med = [statistics.median(c) for c in zip(*sums)]
        print("  median %14.2f  %16.2f  %15.2f  %15.2f  %13.1f  %7.2f  %7.1f" % tuple(med))
PY
