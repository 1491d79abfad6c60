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
source "$(dirname "$0")/compare_runs.sh"
generated=${3:-}
set_folders "$1" "$2" "${4:-}"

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

# Random language files of the pieces the formats treat apart (escapes, quotes, markup, wide,
# combining and four-byte characters, Unicode's line separators, long words), with a random
# head file and backup of the same keys.
pieces=(a б 日本語 "😀" "e"$'\xcc\x81' " " "  " $'\t' '\r\n' '\n' '"' "\\" "<" "&" "]]>" "%s" "-" "/" $'\xe2\x80\xa8'
    $'\xc2\x85' $'\xc2\xa0' $'\xc2\xad' "#13#10" "'" "~" "Слово" "word" "$(printf 'x%.0s' {1..90})")
random_text() {
    local n=$((RANDOM % ${1})) text="" i
    for ((i = 0; i < n; i++)); do text+=${pieces[RANDOM % ${#pieces[@]}]}; done
    printf '%s' "$text"
}
random_file() {
    local kind=$1 s e
    printf '%s\n' '; Zelwin Language File.' "ZelwinFile=$kind" 'Humanize=1'
    for ((s = 0; s < 4; s++)); do
        printf '[%s]\n' "$([ $s -eq 3 ] && echo RESOURCESTRINGS || echo "TForm$s")"
        for ((e = 0; e < 30; e++)); do
            [ $((RANDOM % 9)) -eq 0 ] && printf '; %s\n' "$(random_text 4)"
            local marker="" name="lbl$e.text"
            [ "$kind" = language ] && case $((RANDOM % 4)) in 1) marker="(!)" ;; 2) marker="(x)" ;; esac
            [ $s -eq 3 ] && name="$((65000 + e))_Unit_rs$e"
            printf '%s%s=%s\n' "$marker" "$name" "$(random_text $((RANDOM % 3 == 0 ? 40 : 8)))"
        done
    done
}
random="$work/random"
for seed in $(seq 1 30); do
    RANDOM=$seed
    rm -rf "$random" && mkdir -p "$random"
    random_file head >"$random/prog.lng"
    random_file language >"$random/prog.ru.lng"
    random_file language >"$random/prog.ru.lng.bak"
    compare "export of random file $seed" "$random" "export_all prog.ru.lng prog.lng"
done

if [ -n "$generated" ]; then
    compare "export of the generated set" "$generated" "export_all bench.ru.lng bench.lng"
fi

echo "$differences different"
[ "$differences" -eq 0 ]
