#!/usr/bin/env bash
# `cmake --install` and `cpack -G DEB` put the same files in place, and what the desktop and
# Debian's tools read is valid: the desktop file, the AppStream metadata, the icons' sizes, the
# man page, the copyright file; and the program is hardened as Debian's own packages are.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build=$1 source=$2 version=$3
id=io.github.vantick.Vantick

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=(bin/vantick share/vantick/time.WAV share/vantick/alarm.WAV
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml
    share/man/man1/vantick.1.gz share/doc/vantick/copyright share/doc/vantick/changelog.gz)
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x$size/apps/$id.png"); done
want=$(printf './usr/%s\n' "${expected[@]}" | sort)

# Install.
cmake --install "$build" --prefix "$work/usr" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install"; }
got=$(cd "$work" && find ./usr -type f -o -type l | sort)
[ "$got" = "$want" ] || { diff <(echo "$want") <(echo "$got"); fail "installed files differ"; }
usr=$work/usr
[ -x "$usr/bin/vantick" ] || fail "the program is not executable"
# SDL and the sound servers' libraries come with the first play, not with the start.
readelf -d "$usr/bin/vantick" | grep -q 'NEEDED.*libSDL2' && fail "the program links SDL at start"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/vantick" --version)" = "vantick $version" ] ||
    fail "the installed program does not say version $version"
# The installed program looks for its sounds where the install put them.
env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/vantick" --help | grep -qxF "  $usr/share/vantick" ||
    fail "the installed program does not look in $usr/share/vantick"

# Hardened as Debian builds its packages (control-flow integrity as the toolchain allows).
"$source/scripts/hardening-report" "$usr/bin/vantick" "$build" ||
    fail "the program is not hardened as Debian's packages are"

for size in "${sizes[@]}"; do
    icon=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x$size" ] || fail "$icon is not a ${size}px PNG"
done

out=$(desktop-file-validate "$usr/share/applications/$id.desktop" 2>&1) status=$?
[ "$status" -eq 0 ] && [ -z "$out" ] || { echo "$out"; fail "desktop-file-validate"; }
# Warnings and errors end it with a status; infos only print.
metainfo=$usr/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) status=$?
[ "$status" -eq 0 ] && ! grep -qE '^[EWI]: ' <<<"$out" || { echo "$out"; fail "appstreamcli validate"; }

man=$usr/share/man/man1/vantick.1.gz
out=$(zcat "$man" | groff -man -Tutf8 -ww -z 2>&1) status=$?
[ "$status" -eq 0 ] && [ -z "$out" ] || { echo "$out"; fail "the man page has warnings"; }

# The version and the licence as the project states them, where packages and stores read them.
grep -qF "<release version=\"$version\"" "$metainfo" || fail "no release $version in the metainfo"
zcat "$man" | grep -qF "\"Vantick $version\"" || fail "the man page is not of version $version"
zcat "$usr/share/doc/vantick/changelog.gz" | head -1 | grep -qF "vantick ($version)" ||
    fail "the changelog does not start with $version"
copyright=$usr/share/doc/vantick/copyright
head -1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
diff <(sed -n '/^ Permission/,$p' "$copyright") \
    <(sed -n '/^Permission/,$p' "$source/LICENSE" | sed 's/^$/./; s/^/ /') ||
    fail "the copyright file's licence is not LICENSE's"

# The Debian package.
cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/deb/vantick_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work/deb"; fail "no $deb"; }
[ "$(dpkg-deb -f "$deb" Package)" = vantick ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ "$depends" == *libqt6widgets6* && "$depends" == *libsdl2* ]] || fail "Depends lacks Qt or SDL"
got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[ "$got" = "$want" ] || { diff <(echo "$want") <(echo "$got"); fail "the package's files differ"; }
echo "PASS"
