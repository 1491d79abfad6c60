#!/bin/bash
# Installs the build into a temporary prefix, checks the layout, and starts the installed
# program offscreen on the installed demo project from the home folder (as a desktop launcher
# does); it must open the project and end cleanly on SIGTERM.
# Usage: installed_program.sh <build folder> <work folder>
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/home" "$work/config"
mkdir -m 700 "$work/run"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

fail() { echo "FAIL: $*" >&2; exit 1; }

app=$prefix/lib/zelwingui
for file in bin/zelwingui bin/zelwinscan bin/zelwinmerge bin/zelwinconv \
            lib/zelwingui/zelwingui lib/zelwingui/zelwingui.ru.lng lib/zelwingui/zelwingui.en.lng \
            lib/zelwingui/Styles/Night.qss lib/zelwingui/zelwin5/zelwinscan lib/zelwingui/zelwin5/zelwinmerge lib/zelwingui/zelwin5/zelwinconv \
            lib/zelwingui/zelwin5/zelwinscan.ini lib/zelwingui/zelwin5/zelwin.diz \
            lib/zelwingui/demo/demo lib/zelwingui/demo/demo.zelwinproj \
            lib/zelwingui/demo/lang/demo.lng lib/zelwingui/demo/lang/demo.en.lng \
            share/applications/zelwingui.desktop share/icons/hicolor/scalable/apps/zelwingui.svg \
            share/mime/packages/zelwingui.xml \
            share/man/man1/zelwingui.1.gz share/man/man1/zelwinscan.1.gz \
            share/man/man1/zelwinmerge.1.gz share/man/man1/zelwinconv.1.gz; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done
[ "$(readlink -f "$prefix/bin/zelwingui")" = "$(readlink -f "$app/zelwingui")" ] || fail "bin/zelwingui is no link to the program"
if grep -q "$build" -r "$app/demo/demo.zelwinproj"; then
    fail "the installed demo project points into the build folder"
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/zelwingui.desktop" || fail "launcher file not valid"
fi

# The manual pages tell the usage of the program they are named after.
for program in zelwingui zelwinscan zelwinmerge zelwinconv; do
    gzip -dc "$prefix/share/man/man1/$program.1.gz" | grep -q "^\.TH ${program^^} " || fail "no manual page of $program"
    "$prefix/bin/$program" --version | grep -q "^$program " || fail "$program --version through bin/ failed"
done

# The installed tools find their settings beside themselves when called through bin/.
"$prefix/bin/zelwinscan" "$app/demo/demo" "$work/home/" >"$work/scan.log" 2>&1 || fail "the installed scanner failed: $(cat "$work/scan.log")"
[ -s "$work/home/demo.lng" ] || fail "the installed scanner wrote no head file"

project=$app/demo/demo.zelwinproj
cd "$work/home"

# Every wait is bounded: a copy that does not end in time is killed and the test fails.
started=()
cleanup() { for p in "${started[@]}"; do kill -9 "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# start <runtime folder> <log> [arguments]: the installed program in a login of its own
# runtime folder, with the settings of $config; its process id in $pid.
config=$work/config
start() {
    local run=$1 log=$2
    shift 2
    env HOME="$work/home" XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$run" QT_QPA_PLATFORM=offscreen \
        "$prefix/bin/zelwingui" "$@" >"$log" 2>&1 &
    pid=$!
    started+=("$pid")
}

# wait_lock <runtime folder> <pid>: until the copy holds the lock of the single copy.
wait_lock() {
    for _ in $(seq 600); do
        [ -e "$1/ZELWINGUI.instance.lock" ] && return 0
        kill -0 "$2" 2>/dev/null || fail "the program ended at start"
        sleep 0.1
    done
    fail "the program took no lock in 60 s"
}

# ends_within <pid> <seconds> <what>: the process ends in time; its exit status in $status.
ends_within() {
    for _ in $(seq $(($2 * 10))); do
        if ! kill -0 "$1" 2>/dev/null; then
            status=0
            wait "$1" || status=$?
            return 0
        fi
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null || true
    fail "$3 did not end within $2 s"
}

start "$work/run" "$work/program.log" "$project"
first=$pid
# The lock of the single copy exists once the program answers SIGTERM.
wait_lock "$work/run" "$first"

# A second copy in the same login is refused with a message box that nobody sees here, in
# the interface language the settings hold (or the login's);
# SIGTERM ends it all the same, and the first copy runs on.
start "$work/run" "$work/second.log"
second=$pid
for _ in $(seq 600); do
    grep -qE "уже запущен|already running" "$work/second.log" && break
    kill -0 "$second" 2>/dev/null || fail "the second copy ended on its own: $(cat "$work/second.log")"
    sleep 0.1
done
grep -qE "уже запущен|already running" "$work/second.log" || fail "the second copy did not say that the program runs"
kill -TERM "$second"
ends_within "$second" 30 "a refused second copy, on SIGTERM"
[ "$status" = 0 ] || fail "the refused copy ended with status $status"
kill -0 "$first" 2>/dev/null || fail "the first copy ended with the second"

# Another login of the same user (its own runtime folder) runs its own copy.
mkdir -m 700 "$work/run2"
start "$work/run2" "$work/login2.log"
other=$pid
wait_lock "$work/run2" "$other"
kill -TERM "$other"
ends_within "$other" 60 "the copy of another login, on SIGTERM"
[ "$status" = 0 ] || fail "the copy of another login ended with status $status: $(cat "$work/login2.log")"

kill -TERM "$first"
ends_within "$first" 60 "the program, on SIGTERM"
[ "$status" = 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"

# A message at the start (a settings file that cannot be read) waits for an answer that
# nobody gives here; SIGTERM ends the program all the same.
config=$work/config-unreadable
mkdir -p "$config/ZELWIN/zelwingdi.ini"
mkdir -m 700 "$work/run3"
start "$work/run3" "$work/unreadable.log"
wait_lock "$work/run3" "$pid"
kill -TERM "$pid"
ends_within "$pid" 60 "the program showing a message at its start, on SIGTERM"
[ "$status" = 0 ] || fail "the program with a message at its start ended with status $status: $(cat "$work/unreadable.log")"

settings=$work/config/ZELWIN/zelwingdi.ini
[ -f "$settings" ] || fail "no settings written at close"
grep -qx "ProjPath_1=$project" "$settings" || fail "the demo project was not opened: $(cat "$settings")"
grep -qx "Loc=lang/" "$project" || fail "the demo project's language folder is no longer relative"
[ ! -e "$work/config/ZELWIN/ZELWIN_ErrorLog.txt" ] || fail "errors logged: $(cat "$work/config/ZELWIN/ZELWIN_ErrorLog.txt")"
echo "installed program opened $project"
