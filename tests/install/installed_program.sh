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
            share/mime/packages/zelwingui.xml; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done
[ "$(readlink -f "$prefix/bin/zelwingui")" = "$(readlink -f "$app/zelwingui")" ] || fail "bin/zelwingui is no link to the program"
if grep -q "$build" -r "$app/demo/demo.zelwinproj"; then
    fail "the installed demo project points into the build folder"
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/zelwingui.desktop" || fail "launcher file not valid"
fi

# The installed tools find their settings beside themselves when called through bin/.
"$prefix/bin/zelwinscan" "$app/demo/demo" "$work/home/" >"$work/scan.log" 2>&1 || fail "the installed scanner failed: $(cat "$work/scan.log")"
[ -s "$work/home/demo.lng" ] || fail "the installed scanner wrote no head file"

project=$app/demo/demo.zelwinproj
cd "$work/home"
env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/zelwingui" "$project" >"$work/program.log" 2>&1 &
pid=$!
# The lock of the single copy exists once the program answers SIGTERM by closing its window;
# the window opens the project before the event loop takes the request.
while [ ! -e "$work/run/ZELWINGUI.instance.lock" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended at start: $(cat "$work/program.log")"
    sleep 0.1
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"

settings=$work/config/ZELWIN/zelwingdi.ini
[ -f "$settings" ] || fail "no settings written at close"
grep -qx "ProjPath_1=$project" "$settings" || fail "the demo project was not opened: $(cat "$settings")"
grep -qx "Loc=lang/" "$project" || fail "the demo project's language folder is no longer relative"
[ ! -e "$work/config/ZELWIN/ZELWIN_ErrorLog.txt" ] || fail "errors logged: $(cat "$work/config/ZELWIN/ZELWIN_ErrorLog.txt")"
echo "installed program opened $project"
