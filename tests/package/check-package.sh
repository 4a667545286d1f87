#!/usr/bin/env bash
# Checks the Debian package made from a release build, as a user would meet
# it: builds it with CPack, checks its control fields and that its version is
# the project's, validates the desktop entry, the metainfo and the manual
# pages with their own tools, runs lintian on it, then unpacks it into a
# temporary folder and runs the programs from there: veltrim-cli --version
# and a keygen/encrypt/decrypt round trip, and the window for a moment.
# Usage: check-package.sh BUILD-FOLDER   (a configured and built release build)
set -uo pipefail
build=$(realpath "$1") && [[ -f $build/CPackConfig.cmake ]] || { echo "no CPack configuration in $1" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    if ((failures > 0)); then
        echo "package check: $failures failures" >&2
        exit 1
    fi
    echo "package check: $(basename "$deb") is sound"
    exit 0
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }

# --- build the package.
cmake --build "$build" --target veltrim veltrim-cli veltrim_packaging_files >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; echo "build failed" >&2; exit 1; }
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
deb=$work/package/veltrim_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { ls "$work/package" >&2; echo "no $(basename "$deb")" >&2; exit 1; }

# --- control fields: the dependencies come from dpkg-shlibdeps.
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == veltrim ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ $(field Section) == utils ]] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) == *'<'*@*'>' ]] || fail "Maintainer is '$(field Maintainer)'"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 qt6-qpa-plugins; do
    grep -qxF "$library" <<<"$depends" || fail "Depends lacks $library: $(field Depends)"
done

# --- unpack and validate what it holds.
root=$work/root
dpkg-deb --extract "$deb" "$root" || { echo "dpkg-deb cannot unpack the package" >&2; exit 1; }
share=$root/usr/share
for path in usr/bin/veltrim usr/bin/veltrim-cli usr/share/applications/veltrim.desktop \
    usr/share/man/man1/veltrim.1.gz usr/share/man/man1/veltrim-cli.1.gz \
    usr/share/bash-completion/completions/veltrim-cli usr/share/icons/hicolor/scalable/apps/veltrim.svg \
    usr/share/doc/veltrim/copyright usr/share/doc/veltrim/changelog.gz usr/share/veltrim/translations/veltrim_en.qm; do
    [[ -e $root/$path ]] || fail "the package lacks /$path"
done
for program in veltrim veltrim-cli; do
    readelf --dynamic "$root/usr/bin/$program" | grep -qE 'RPATH|RUNPATH' && fail "$program has a library search path"
done
for size in 16 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/veltrim.png
    file --brief "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not a $size px PNG image"
done

# desktop-file-validate prints a hint for Security without Settings or System,
# categories that would put the program among the system's settings: left.
desktop-file-validate "$share/applications/veltrim.desktop" >"$work/desktop.log" 2>&1 || true
grep -v ': hint: ' "$work/desktop.log" | grep . && fail "desktop-file-validate finds fault with veltrim.desktop"

# The metainfo on its own, and with the desktop entry and icon it names.
metainfo=$(find "$share/metainfo" -name '*.metainfo.xml')
appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli finds fault with $metainfo"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
zcat "$share/doc/veltrim/changelog.gz" | head -1 | grep -qF "veltrim ($version)" ||
    fail "the changelog does not begin with version $version"

for page in veltrim veltrim-cli; do
    man_file=$share/man/man1/$page.1.gz
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_file" >"$work/$page.txt" 2>"$work/$page.warnings"
    [[ -s $work/$page.warnings ]] && fail "man warns about $page.1: $(cat "$work/$page.warnings")"
    head -1 "$work/$page.txt" | grep -qi "^$page(1)" || fail "$page.1 does not render as $page(1)"
    grep -q "Veltrim $version" "$work/$page.txt" || fail "$page.1 does not name version $version"
done

# lintian: errors fail the check and warnings are shown (there are none
# today: the package overrides the one that takes the static veltrim-cli for
# a shared library).  Infos remain: no bindnow and fortify hardening flags (the build
# uses the compiler's defaults), the .comment section that a plain strip
# leaves.
if lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
    grep -E '^W: ' "$work/lintian.log" >&2
else
    cat "$work/lintian.log" >&2
    fail "lintian finds errors"
fi

# --- run the unpacked programs.
cli=$root/usr/bin/veltrim-cli
[[ $("$cli" --version) == "veltrim-cli $version" ]] || fail "veltrim-cli --version says '$("$cli" --version)'"
cd "$work" || exit 1
for ((i = 0; i < 256; i++)); do printf "\\$(printf %03o "$i")"; done >bytes.bin
printf 'こんにちは。\r\n\0' >>bytes.bin
"$cli" keygen --seed 1700000000 --digits 8 9 --key-file key.txt >/dev/null || fail "keygen"
"$cli" encrypt --key key.txt -o bytes.ct bytes.bin || fail "encrypt"
"$cli" decrypt --key key.txt -o bytes.back bytes.ct || fail "decrypt"
cmp -s bytes.bin bytes.back || fail "the round trip through the unpacked veltrim-cli changed the bytes"

# The window starts and keeps running until stopped: its libraries and the
# platform plugin load.
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/veltrim" >"$work/window.log" 2>&1
status=$?
[[ $status == 124 ]] || { cat "$work/window.log" >&2; fail "the unpacked window ended at once with status $status"; }
# In English it finds the installed translation; an unknown language is a usage error.
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/veltrim" --lang en >"$work/window-en.log" 2>&1
status=$?
[[ $status == 124 ]] || { cat "$work/window-en.log" >&2; fail "the unpacked window in English ended with status $status"; }
grep -q "no translation" "$work/window-en.log" && fail "the unpacked window finds no English translation"
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/veltrim" --lang xx >/dev/null 2>&1
[[ $? == 2 ]] || fail "veltrim --lang xx is not a usage error"

finish
