#!/bin/sh
# Benchmark (not a test): how long a user waits when the program starts on a project — until
# its window is on screen, and until the project's translation is loaded (the title names the
# project) — with Qt Linguist opening the same strings as .ts beside it when it is installed.
# Run under an X server with a window manager, e.g.
#   xvfb-run -a sh -c 'openbox & sleep 1; tests/editor/bench_startwindow.sh build/bin/zelwingui DIR/big.zelwinproj'
# DIR holds the project and its files (bench_translationload --write-set writes such files).
set -eu
program=$1
project=$2
ts=${3:-}
now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc; }
# Waits for a visible window matching the xdotool search options given; xdotool's own --sync
# looks again only every half second.
wait_window() {
    until xdotool search --onlyvisible "$@" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.01
    done
}
measure() {
    name=$1; shift
    config=$(mktemp -d); runtime=$(mktemp -d); chmod 700 "$runtime"
    start=$(now)
    XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$runtime "$@" >/dev/null 2>&1 &
    pid=$!
    wait_window --pid "$pid"
    shown=$(now)
    loaded=$shown
    if [ "$name" = zelwingui ]; then
        wait_window --name "$(basename "$project")"
        loaded=$(now)
    fi
    printf '%-10s window %6.2f s   loaded %6.2f s\n' "$name" "$(elapsed "$start" "$shown")" "$(elapsed "$start" "$loaded")"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    rm -rf "$config" "$runtime"
}
measure zelwingui "$program" "$project"
if [ -n "$ts" ] && command -v /usr/lib/qt6/bin/linguist >/dev/null; then
    measure linguist /usr/lib/qt6/bin/linguist "$ts"
fi
