#!/bin/bash
# Runs two builds of the converter's export on the same inputs and compares what they write
# byte for byte (every file of the folder they ran in, their console text and their exit
# status): every format (.po, .pot, .xlf, .ts) of the exchange fixtures, the language-file
# corpus, texts a format cannot carry and a missing head file, each with a backup and without;
# then a generated set, as bench_zelwinconv leaves it in its folder. For a change that must
# leave the exports as they were.
#
#   compare_exports.sh OLD_TOOL_FOLDER NEW_TOOL_FOLDER [GENERATED_FOLDER [WORK_FOLDER]]
#
# Exit status: 0 when every output is the same, 1 when one differs (the folders of the last
# difference are left in WORK_FOLDER), 2 on wrong arguments.
set -euo pipefail

if [ $# -lt 2 ]; then
    sed -n '2,12p' "$0" >&2
    exit 2
fi
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
generated=${3:-}
work=${4:-$(mktemp -d)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
differences=0

source "$(dirname "$0")/compare_runs.sh"

# export_all LANGUAGE HEAD: the export of LANGUAGE in every format.
export_all() {
    local format
    for format in po pot xlf ts; do
        echo "== $format"
        "$T/zelwinconv" export "$1" "$2" "out.$format" || echo "exit $?"
    done
}
export -f export_all

fixtures="$work/fixtures"
rm -rf "$fixtures" && mkdir -p "$fixtures"
cp "$source_dir/tests/tools/exchange/prog.lng" "$source_dir/tests/tools/exchange/prog.en.lng" "$fixtures/"
cp "$source_dir"/tests/langfile/corpus/*.lng "$fixtures/"
# A bell, which PO writes as an escape and XML cannot carry; quotes, a backslash and a long line.
{
    cat "$fixtures/prog.en.lng"
    printf '%s\n' $'lblBell.text=ring \x07 the bell' 'lblQuote.text="quoted" and \\ back'
    printf 'lblLong.text=%s\n' "$(printf 'Длинный текст, который не помещается в одну строку %.0s' 1 2 3 4)"
} >"$fixtures/texts.en.lng"
languages="prog.en.lng texts.en.lng $(cd "$fixtures" && ls ./*.lng | sed 's|^\./||' | grep -v '^prog\.\|^texts\.')"
for language in $languages; do
    compare "export $language" "$fixtures" "export_all $language prog.lng"
    compare "export $language with a backup" "$fixtures" \
        "sed 's/=\\(.\\)/=\\1 before/' prog.en.lng >$language.bak && export_all $language prog.lng"
done
compare "export without a head file" "$fixtures" "export_all prog.en.lng missing.lng"

if [ -n "$generated" ]; then
    compare "export of the generated set" "$generated" "export_all bench.ru.lng bench.lng"
fi

echo "$differences different"
[ "$differences" -eq 0 ]
