#!/usr/bin/env bash
# Starts and ends the game many times under Xvfb: each start must show its main
# window within 10 s and end with status 0 when Escape is released. A start that
# does not come up (or does not end) gets a backtrace of every thread (gdb batch)
# before it is killed.
#
#   tools/start-stress.sh [-n STARTS] [-j WORKERS] [-o LOG_FOLDER] <game binary> <data folder>
#
# Each worker has its own Xvfb display and its own copy of the data folder. The game
# runs with the environment the script is given (ALSOFT_DRIVERS=null unless set).
set -u

starts=500
workers=3
logs=""
while getopts "n:j:o:" option; do
    case $option in
    n) starts=$OPTARG ;;
    j) workers=$OPTARG ;;
    o) logs=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
game=$(readlink -f "${1:?usage: $0 [-n starts] [-j workers] [-o logs] <game binary> <data folder>}")
data=$(readlink -f "${2:?usage: $0 [-n starts] [-j workers] [-o logs] <game binary> <data folder>}")
[ -n "$logs" ] || logs=$(mktemp -d "${TMPDIR:-/tmp}/vello-stress.XXXXXX")
mkdir -p "$logs"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS-null}

# One worker: its own display, then its share of the starts, one line per start.
worker() {
    local id=$1 count=$2 folder="$logs/worker$1" xvfb number n
    mkdir -p "$folder/run"
    cp -R "$data/." "$folder/run/"
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    xvfb=$!
    for n in $(seq 1 100); do
        number=$(head -1 "$folder/display" 2>/dev/null)
        [ -n "$number" ] && DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.1
    done
    export DISPLAY=":$number"
    for n in $(seq 1 "$count"); do
        one_start "$id.$n" "$folder"
    done
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
}

# Takes a backtrace of every thread of a game that is still running, then ends it.
backtrace_and_end() {  # pid file
    gdb -p "$1" -batch -ex "thread apply all bt" >"$2" 2>&1
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# Prints "<start> ok <seconds to window>" or "<start> FAIL <why>", with a backtrace
# in the worker's folder for a start that hangs.
one_start() {
    local name=$1 folder=$2 pid window="" status began deadline
    began=$(date +%s.%N)
    deadline=$(($(date +%s%N) + 10000000000))
    (cd "$folder/run" && exec "$game" >"$folder/stdout" 2>"$folder/stderr") &
    pid=$!
    while [ "$(date +%s%N)" -lt "$deadline" ]; do
        window=$(xdotool search --onlyvisible --name '^Vellomandry$' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        if kill -0 "$pid" 2>/dev/null; then
            backtrace_and_end "$pid" "$folder/hang.$name.txt"
            cp "$folder/stderr" "$folder/hang.$name.stderr"
            echo "$name FAIL no window within 10 s (backtrace in $folder/hang.$name.txt)"
        else
            wait "$pid"
            status=$?
            cp "$folder/stderr" "$folder/ended.$name.stderr"
            echo "$name FAIL ended with status $status before its window appeared"
        fi
        return
    fi
    local shown
    shown=$(echo "$(date +%s.%N) - $began" | bc)
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool keydown Escape
    sleep 0.05
    xdotool keyup Escape
    deadline=$(($(date +%s%N) + 10000000000))
    while kill -0 "$pid" 2>/dev/null && [ "$(date +%s%N)" -lt "$deadline" ]; do
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        backtrace_and_end "$pid" "$folder/stuck.$name.txt"
        echo "$name FAIL did not end within 10 s of Escape (backtrace in $folder/stuck.$name.txt)"
        return
    fi
    wait "$pid"
    status=$?
    if [ "$status" -ne 0 ]; then
        cp "$folder/stderr" "$folder/status.$name.stderr"
        echo "$name FAIL Escape ended it with status $status"
        return
    fi
    echo "$name ok $shown"
}

share=$(((starts + workers - 1) / workers))
for id in $(seq 1 "$workers"); do
    left=$((starts - (id - 1) * share))
    [ "$left" -gt "$share" ] && left=$share
    [ "$left" -gt 0 ] && worker "$id" "$left" >"$logs/worker$id.log" &
done
wait
cat "$logs"/worker*.log >"$logs/all.log"
ok=$(grep -c ' ok ' "$logs/all.log")
total=$(wc -l <"$logs/all.log")
echo "$ok of $total starts came up and ended with 0 (logs in $logs)"
grep FAIL "$logs/all.log"
awk '/ ok / {print $3}' "$logs/all.log" | sort -n |
    awk '{v[NR]=$1} END {if (NR) printf "seconds to the window: median %.2f, max %.2f\n", v[int((NR+1)/2)], v[NR]}'
[ "$ok" -eq "$total" ] && [ "$total" -eq "$starts" ]
