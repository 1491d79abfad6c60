# Sourced by the scripts that compare two builds of the tools: $old, $new (the tool folders),
# $work (where the runs take place), $source_dir (the source tree) and $differences (the count
# of differences) are set by set_folders.

# set_folders OLD_TOOL_FOLDER NEW_TOOL_FOLDER [WORK_FOLDER]: a temporary work folder when none
# is given.
set_folders() {
    old=$(cd "$1" && pwd)
    new=$(cd "$2" && pwd)
    work=${3:-$(mktemp -d)}
    mkdir -p "$work"
    work=$(cd "$work" && pwd)
    source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    differences=0
}

# compare NAME INPUT_FOLDER COMMAND: runs COMMAND (a shell text, with $T the tool folder) in a
# copy of INPUT_FOLDER, once with each build, in the same path so that messages naming files
# are alike.
compare() {
    local name=$1 input=$2 command=$3 side
    for side in old new; do
        rm -rf "$work/run" "$work/$side" "$work/$side.out"
        cp -r "$input" "$work/run"
        local status=0
        (cd "$work/run" && T=${!side} bash -c "$command") >"$work/$side.out" 2>&1 || status=$?
        echo "exit status $status" >>"$work/$side.out"
        # The tool folder, which the scanner names with its settings file, is no difference.
        sed -i "s|${!side}|TOOLS|g" "$work/$side.out"
        mv "$work/run" "$work/$side"
    done
    if diff -r "$work/old" "$work/new" >/dev/null && cmp -s "$work/old.out" "$work/new.out"; then
        echo "same: $name"
    else
        echo "DIFFERENT: $name (see $work/old and $work/new)"
        differences=$((differences + 1))
    fi
}
