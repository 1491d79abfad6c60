#!/bin/bash
# Benchmark (not a test): how long a user waits when the program starts on a project of N
# entries — until its window is on screen, and until it is idle (grid filled, counts shown,
# suggestions ready: its processor time has stopped growing for a second) — and its peak
# memory, with Qt Linguist opening the same strings as .ts beside it, in one run.
#
#   bench_idle.sh LABEL=PROGRAM...
#
# Each LABEL=PROGRAM is a build of the program to measure (e.g. before=old/zelwingui
# after=build/bin/zelwingui). Settings come from the environment:
#   WRITER    bench_translationload, which writes the generated set (--write-set)   [required]
#   CONV      zelwinconv, which exports the set as .ts for Linguist                  [required]
#   SIZES     entry counts          (default "10000 100000 1000000 3000000")
#   RUNS      runs of each program at each size (default 3)
#   LINGUIST  Qt Linguist, "" to leave it out (default /usr/lib/qt6/bin/linguist)
#   LINGUIST_MAX  the largest size Linguist opens (default 3000000)
#   DIR       where the sets are written (default a temporary folder, removed at the end)
# Run under an X server with a window manager, e.g.
#   xvfb-run -a -s '-screen 0 1600x1000x24' sh -c 'openbox & sleep 1; WRITER=... CONV=... tests/editor/bench_idle.sh after=build/bin/zelwingui'
set -eu
: "${WRITER:?bench_translationload is needed to write the sets}"
: "${CONV:?zelwinconv is needed to export the sets as .ts}"
SIZES=${SIZES:-10000 100000 1000000 3000000}
RUNS=${RUNS:-3}
LINGUIST=${LINGUIST-/usr/lib/qt6/bin/linguist}
LINGUIST_MAX=${LINGUIST_MAX:-3000000}
ticks=$(getconf CLK_TCK)
# A process counts as idle once its processor time grows by at most this many clock ticks in
# a second: a blinking caret or a timer costs less.
idle_ticks=1

own_dir=
if [ -z "${DIR:-}" ]; then
    DIR=$(mktemp -d)
    own_dir=$DIR
fi
cleanup() { [ -n "$own_dir" ] && rm -rf "$own_dir"; }
trap cleanup EXIT

cpu_ticks() { # utime + stime of process $1
    local stat rest
    read -r stat <"/proc/$1/stat" || return 1
    rest=${stat##*) }
    set -- $rest
    echo $((${12} + ${13}))
}

peak_kib() {
    local key value unit
    while read -r key value unit; do
        [ "$key" = VmHWM: ] && { echo "$value"; return; }
    done <"/proc/$1/status"
}

# measure LABEL FILE-TO-SHOW COMMAND...: prints "window idle peak" (seconds, seconds, MiB).
measure() {
    local config runtime start pid shown cpu last_cpu last_change quiet_since now peak
    config=$(mktemp -d); runtime=$(mktemp -d); chmod 700 "$runtime"
    start=$EPOCHREALTIME
    XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$runtime "$@" >/dev/null 2>&1 &
    pid=$!
    # xdotool's own --sync looks again only every half second.
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    shown=$EPOCHREALTIME
    last_cpu=$(cpu_ticks "$pid")
    last_change=$EPOCHREALTIME
    quiet_since=$last_change
    quiet_cpu=$last_cpu
    while :; do
        sleep 0.05
        cpu=$(cpu_ticks "$pid") || break
        now=$EPOCHREALTIME
        if [ $((cpu - quiet_cpu)) -gt $idle_ticks ]; then
            quiet_since=$now
            quiet_cpu=$cpu
        fi
        [ "$cpu" != "$last_cpu" ] && { last_cpu=$cpu; last_change=$now; }
        if [ "$(echo "$now - $quiet_since >= 1" | bc)" = 1 ]; then
            break
        fi
    done
    peak=$(peak_kib "$pid")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    rm -rf "$config" "$runtime"
    echo "$(echo "$shown - $start" | bc) $(echo "$quiet_since - $start" | bc) $((peak / 1024)) $((last_cpu * 100 / ticks))"
}

# summary VALUES...: "median (min–max)"
summary() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = v[int((NR + 1) / 2)]
        if (NR > 1) printf "%.2f (%.2f–%.2f)", m, v[1], v[NR]; else printf "%.2f", m }'
}

report() { # LABEL SIZE COMMAND...
    local label=$1 size=$2 windows=() idles=() peaks=() cpus=() result
    shift 2
    for _ in $(seq "$RUNS"); do
        result=($(measure "$@"))
        windows+=("${result[0]}"); idles+=("${result[1]}"); peaks+=("${result[2]}"); cpus+=("$(echo "${result[3]} / 100" | bc -l)")
    done
    printf '%-9s %9s  window %-20s idle %-22s peak MiB %-16s cpu s %s   (load %s)\n' "$label" "$size" \
        "$(summary "${windows[@]}")" "$(summary "${idles[@]}")" "$(summary "${peaks[@]}")" "$(summary "${cpus[@]}")" \
        "$(cut -d' ' -f1-3 /proc/loadavg)"
}

for size in $SIZES; do
    set_dir=$DIR/set$size
    mkdir -p "$set_dir"
    # A set kept in a given DIR is written once and used by later runs.
    [ -f "$set_dir/bench.ru.lng" ] || "$WRITER" --write-set "$set_dir" "$size"
    printf '[DIR]\nLoc=./\nLoc2=./\nProgect=bench\n[LNG]\nCount=1\nTranslate_0=bench.ru.lng\nTranslateChk_0=1\n' \
        >"$set_dir/bench.zelwinproj"
    for program in "$@"; do
        report "${program%%=*}" "$size" "${program#*=}" "$set_dir/bench.zelwinproj"
    done
    if [ -n "$LINGUIST" ] && [ "$size" -le "$LINGUIST_MAX" ]; then
        [ -f "$set_dir/bench.ru.ts" ] || "$CONV" export "$set_dir/bench.ru.lng" "$set_dir/bench.lng" "$set_dir/bench.ru.ts" >/dev/null
        report linguist "$size" "$LINGUIST" "$set_dir/bench.ru.ts"
    fi
    [ -n "$own_dir" ] && rm -rf "$set_dir"
done
