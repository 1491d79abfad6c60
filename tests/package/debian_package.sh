#!/bin/bash
# Makes the Debian packages of the build with CPack in a folder of its own and checks them as
# a user and Debian's lintian would: the program and the runtime for developers apart, the
# program's version, stripped binaries with their debug symbols in -dbgsym packages, Qt's
# catalogues among the dependencies, manual pages, no lintian error.
# Usage: debian_package.sh <build folder> <work folder> <version> <multiarch folder>
set -eu
build=$1
work=$2
version=$3
multiarch=$4
rm -rf "$work"
mkdir -p "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1) \
    || fail "cpack failed: $(cat "$work/cpack.log")"
arch=$(dpkg --print-architecture)
program=$work/zelwingui_${version}_$arch.deb
runtime=$work/libzelwin-dev_${version}_$arch.deb
for file in "$program" "$runtime" "$work/zelwingui-dbgsym_${version}_$arch.ddeb" \
            "$work/libzelwin-dev-dbgsym_${version}_$arch.ddeb"; do
    [ -f "$file" ] || fail "no package $(basename "$file"): $(ls "$work")"
done

# The control data.
[ "$(dpkg-deb -f "$program" Version)" = "$version" ] || fail "the program's package is not version $version"
[ "$(dpkg-deb -f "$runtime" Version)" = "$version" ] || fail "the runtime's package is not version $version"
dpkg-deb -f "$program" Depends | grep -q "qt6-translations-l10n" || fail "the program does not depend on Qt's catalogues"
dpkg-deb -f "$program" Depends | grep -q "libqt6widgets6" || fail "the program's library dependencies are missing"

# What each package holds: the runtime's files only in the runtime's package, in the
# multiarch folder.
dpkg-deb -c "$program" | awk '{print $6}' >"$work/program.list"
dpkg-deb -c "$runtime" | awk '{print $6}' >"$work/runtime.list"
if grep -E '^\./usr/include/|\.a$|/cmake/' "$work/program.list"; then
    fail "the program's package holds the runtime's files"
fi
for path in usr/bin/zelwingui usr/lib/zelwingui/zelwingui usr/lib/zelwingui/zelwin5/zelwinscan \
            usr/share/man/man1/zelwingui.1.gz usr/share/man/man1/zelwinscan.1.gz \
            usr/share/man/man1/zelwinmerge.1.gz usr/share/man/man1/zelwinconv.1.gz \
            usr/share/doc/zelwingui/copyright usr/share/doc/zelwingui/changelog.gz; do
    grep -qx "\./$path" "$work/program.list" || fail "the program's package lacks /$path"
done
for path in usr/include/zelwin/localizer/ZELWIN.Localizer.h "usr/lib/$multiarch/libzelwin_localizer.a" \
            "usr/lib/$multiarch/cmake/Zelwin/ZelwinConfig.cmake" usr/bin/zelwinresgen \
            usr/share/doc/libzelwin-dev/copyright; do
    grep -qx "\./$path" "$work/runtime.list" || fail "the runtime's package lacks /$path"
done
if grep -E '^\./usr/lib/[^/]*\.a$|^\./usr/lib/cmake/' "$work/runtime.list"; then
    fail "the runtime's libraries are not in the multiarch folder"
fi
if grep -E 'zelwingui|zelwinscan' "$work/runtime.list"; then
    fail "the runtime's package holds the program's files"
fi

# The binaries are stripped; their debug information is in the -dbgsym package, found by the
# build id.
dpkg-deb -x "$program" "$work/root"
dpkg-deb -x "$work/zelwingui-dbgsym_${version}_$arch.ddeb" "$work/dbgsym"
for binary in zelwingui zelwin5/zelwinscan zelwin5/zelwinmerge zelwin5/zelwinconv; do
    path=$work/root/usr/lib/zelwingui/$binary
    file -b "$path" | grep -q ", stripped" || fail "$binary is not stripped: $(file -b "$path")"
    id=$(file -b "$path" | sed -n 's/.*BuildID\[sha1\]=\([0-9a-f]*\).*/\1/p')
    [ -f "$work/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] || fail "no debug symbols of $binary"
done
"$work/root/usr/lib/zelwingui/zelwingui" --version | grep -qx "zelwingui $version" || fail "the packaged program is not version $version"

lintian --fail-on error "$program" "$runtime" >"$work/lintian.log" 2>&1 \
    || fail "lintian: $(cat "$work/lintian.log")"
cat "$work/lintian.log"
echo "packages $(basename "$program") and $(basename "$runtime") checked"
