#!/bin/bash
# Runs two builds of the updater and the scanner on the same inputs and compares what they
# write byte for byte (every file of the folder they ran in, their console text and their exit
# status): the test fixtures, a file of malformed lines, the generated 1 000 000-entry set and
# the generated large target. For a change that must leave the tools' output as it was.
#
#   compare_tool_outputs.sh OLD_TOOL_FOLDER NEW_TOOL_FOLDER BENCH_TOOLS [WORK_FOLDER]
#
# BENCH_TOOLS is the bench_tools binary, which generates the large sets. Exit status: 0 when
# every output is the same, 1 when one differs (the folders of the last difference are left in
# WORK_FOLDER), 2 on wrong arguments.
set -euo pipefail

if [ $# -lt 3 ]; then
    sed -n '2,12p' "$0" >&2
    exit 2
fi
source "$(dirname "$0")/compare_runs.sh"
bench=$3
set_folders "$1" "$2" "${4:-}"

# The exchange fixtures: a language file and its head file.
fixtures="$work/fixtures"
rm -rf "$fixtures" && mkdir -p "$fixtures"
cp "$source_dir/tests/tools/exchange/prog.lng" "$source_dir/tests/tools/exchange/prog.en.lng" "$fixtures/"
# Two branches of the language file for the merge driver.
sed 's/^lblA.text=Alpha$/lblA.text=Alpha ours/' "$fixtures/prog.en.lng" >"$fixtures/ours.lng"
sed -e 's/^lblA.text=Alpha$/lblA.text=Alpha theirs/' -e 's/^lblC.text=Gamma$/lblC.text=Gamma theirs/' \
    "$fixtures/prog.en.lng" >"$fixtures/theirs.lng"
# Lines the grammar must cut alike everywhere, well-formed and not, in a language file.
{
    sed -n '1,/^\[TMain\]$/p' "$fixtures/prog.en.lng"
    printf '%s\n' '(!)lblA.text=a' '(x)lblGone.text=b' '(a=b' '()=x' '(ab)c=d' '(!a=b' 'lblE.text=a=b' '=empty name' \
        '(' '(!)' '(=)x=y' '( )lblC.text=blank marker' $'\xef\xbb\xbf(!)lblD.text=after a mark' '(x)lblB.text{2}=v' \
        'lblB.text{x}=w' '; comment=with equals' '[' '[]' '[(x)TGone]' 'lblZ.text=z'
} >"$fixtures/malformed.en.lng"
printf '%s\r\n' '; Zelwin Language File.' 'ZelwinFile=language' '[TMain]' 'lblA.text=CR LF' 'lblB.text=x' >"$fixtures/crlf.en.lng"
cp "$source_dir"/tests/langfile/corpus/*.lng "$fixtures/"

for options in "" "-!" "-! -x"; do
    for language in prog.en.lng malformed.en.lng crlf.en.lng humanized_utf8_bom.lng literal_utf8_nobom.lng \
        cp1251.lng utf16le.lng utf16be_odd.lng mixed_breaks_invalid_utf8.lng; do
        compare "merge $options $language" "$fixtures" "\"\$T/zelwinmerge\" $options $language prog.lng"
        [ -z "$options" ] && compare "--stat $language" "$fixtures" "\"\$T/zelwinmerge\" --stat $language"
    done
done
compare "--merge of two branches" "$fixtures" '"$T/zelwinmerge" --merge prog.en.lng ours.lng theirs.lng'
compare "--merge of malformed lines" "$fixtures" '"$T/zelwinmerge" --merge prog.en.lng malformed.en.lng theirs.lng'

# The generated 1 000 000-entry set.
million="$work/million"
rm -rf "$million" && mkdir -p "$million"
"$bench" --million-set "$million" >/dev/null
for options in "-!" "-! -x"; do
    compare "merge $options of 1 000 000 entries" "$million" "\"\$T/zelwinmerge\" $options big.ru.lng big.lng"
done
compare "--stat of 1 000 000 entries" "$million" '"$T/zelwinmerge" --stat big.ru.lng'

# The generated large target: scanned into an empty folder, then again over its head file,
# then over a head file with malformed lines added.
large="$work/large"
rm -rf "$large" && mkdir -p "$large/lang"
"$bench" --large-target "$large" >/dev/null
compare "scan of the large target" "$large" '"$T/zelwinscan" largeprogram lang/ && "$T/zelwinscan" largeprogram lang/'
compare "scan over malformed lines" "$large" \
    '"$T/zelwinscan" largeprogram lang/ && sed -n "/^(x)\|^(!)\|^(a\|^(ab)/p" ../fixtures/malformed.en.lng >>lang/largeprogram.lng &&
     "$T/zelwinscan" largeprogram lang/'

echo "$differences different"
[ "$differences" -eq 0 ]
