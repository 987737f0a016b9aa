#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the lesson into a throwaway root, checks what a teacher's machine gets, and starts the
# installed program the way its menu entry does, on a private X server with a session bus of its
# own (private_display.sh).
#   install_check.sh tree <build> <app id> <version> <cmake>   cmake --install into a prefix
#   install_check.sh deb  <build> <app id> <version> <cpack>   cpack -G DEB, then dpkg -x
# <version> is the lesson's for a tree, the package's (with its Debian revision) for a package.
# Exit code 77 (skipped) when a needed tool is missing.
set -eu
mode=$1
build=$2
appid=$3
version=$4
upstream=${version%%-*}
tool=$5

# The photographs and the icon sizes, from the picture list.
list=$(dirname "$0")/../src/assets/pictures.list
photos=$(awk '!/^#/ && NF >= 6 && $2 == "photo" { print $1 }' "$list")
sizes=$(awk '!/^#/ && NF >= 6 && $2 == "icon" { print $5 }' "$list")

fail() {
    echo "FAIL: $*"
    exit 1
}
need() {
    for t in "$@"; do
        command -v "$t" >/dev/null 2>&1 || { echo "SKIP: $t is not installed"; exit 77; }
    done
}

need Xvfb dbus-daemon xwininfo file
scratch=$build/install-check/$mode
rm -rf "$scratch"
mkdir -p "$scratch"

case $mode in
tree)
    # The rules' one component: its list of installed files is install_manifest_lesson.txt,
    # so the build's install_manifest.txt, which lists what a real installation put where (the
    # README removes an installation with it), stays as it is.
    prefix=$scratch/root/opt/paysages
    "$tool" --install "$build" --prefix "$prefix" --component lesson >"$scratch/install.log" ||
        { cat "$scratch/install.log"; fail "cmake --install failed"; }
    ;;
deb)
    need dpkg-deb dpkg-shlibdeps
    # cpack rewrites the build's install_manifest.txt: it is put back as it was.
    manifest=$build/install_manifest.txt
    [ ! -f "$manifest" ] || cp -p "$manifest" "$scratch/install_manifest.txt"
    restore_manifest() {
        if [ -f "$scratch/install_manifest.txt" ]; then
            mv "$scratch/install_manifest.txt" "$manifest"
        else
            rm -f "$manifest"
        fi
    }
    trap restore_manifest EXIT
    (cd "$scratch" && "$tool" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >cpack.log 2>&1) ||
        { cat "$scratch/cpack.log"; fail "cpack -G DEB failed"; }
    deb=$scratch/paysages-anciens_${version}_$(dpkg --print-architecture).deb
    [ -f "$deb" ] || { ls "$scratch"; fail "no package $deb"; }
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = paysages-anciens ] || fail "package name: $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "package version: $(field Version)"
    [ "$(field Section)" = education ] || fail "section: $(field Section)"
    depends=$(field Depends)
    echo "Depends: $depends"
    # The Qt libraries come from dpkg-shlibdeps, the face and Qt's French strings by name.
    for d in libqt6widgets6 libqt6gui6 libqt6core6 libc6 fonts-liberation2 qt6-translations-l10n; do
        echo "$depends" | grep -Eq "(^|, )$d( |,|$)" || fail "Depends lacks $d"
    done
    field Description | grep -q "paysages anciens" || fail "description: $(field Description)"
    # Debian's own check of the package, where it is installed: errors fail; the README says
    # why the warnings it prints are kept.
    if command -v lintian >/dev/null 2>&1; then
        lintian --fail-on error --info "$deb" || fail "lintian finds errors in the package"
    else
        echo "lintian is not installed: the package's policy check is left out"
    fi
    root=$scratch/root
    dpkg -x "$deb" "$root"
    prefix=$root/usr
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

# --- Layout ---
lib=$prefix/lib/paysages-anciens
[ -x "$lib/paysages-anciens" ] && [ ! -L "$lib/paysages-anciens" ] ||
    fail "no program at $lib/paysages-anciens"
[ -L "$prefix/bin/paysages-anciens" ] || fail "bin/paysages-anciens is not a symlink"
# Relative, so that the installation may be moved (or extracted anywhere) as a whole.
[ "$(readlink "$prefix/bin/paysages-anciens")" = ../lib/paysages-anciens/paysages-anciens ] ||
    fail "bin/paysages-anciens points to $(readlink "$prefix/bin/paysages-anciens")"
for p in $photos; do
    file -b "$lib/$p.jpg" | grep -q "^JPEG image data" || fail "$p.jpg is not a JPEG photograph"
done
count=$(find "$lib" -name '*.jpg' | wc -l)
expected=$(echo "$photos" | wc -w)
[ "$count" -eq "$expected" ] || fail "$count photographs in $lib instead of $expected"
desktop=$prefix/share/applications/$appid.desktop
[ -f "$desktop" ] || fail "no desktop entry $desktop"
[ -f "$prefix/share/metainfo/$appid.metainfo.xml" ] || fail "no metainfo"
grep -q "<release version=\"$upstream\"" "$prefix/share/metainfo/$appid.metainfo.xml" ||
    fail "metainfo release is not $upstream"
grep -qx "Icon=$appid" "$desktop" || fail "desktop entry icon is not $appid"
for s in $sizes; do
    icon=$prefix/share/icons/hicolor/${s}x$s/apps/$appid.png
    file -b "$icon" | grep -q "^PNG image data, $s x $s" || fail "icon $icon: $(file -b "$icon" 2>&1)"
done

# The licence, machine-readable, and the history, whose first entry is this version's first
# packaging (the package's own version, for a package).
doc=$prefix/share/doc/paysages-anciens
head -n1 "$doc/copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "no machine-readable $doc/copyright"
grep -qx "License: GPL-3.0+" "$doc/copyright" || fail "copyright names no GPL-3.0+ licence"
first=$(gzip -dc "$doc/changelog.Debian.gz" | head -n1)
case $mode:$first in
tree:"paysages-anciens ($upstream-"[0-9]*") unstable; urgency=medium") ;;
deb:"paysages-anciens ($version) unstable; urgency=medium") ;;
*) fail "the changelog's first entry is not $version: $first" ;;
esac
[ -f "$prefix/share/man/man1/paysages-anciens.1.gz" ] || fail "no manual page"

# --- Start, from the menu entry's own command line ---
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -n "$exec_line" ] || fail "desktop entry has no Exec"
cat >"$scratch/start.sh" <<'SCRIPT'
#!/bin/sh
# Runs on the private display: starts the program, waits for the first stage window to be mapped.
$1 &
pid=$!
found=0
i=0
while [ $i -lt 240 ]; do # a minute at most: a busy machine or a sanitizer build is slow
    if xwininfo -root -tree | grep -q '"Des milieux de sédimentation"'; then found=1; break; fi
    kill -0 $pid 2>/dev/null || break
    sleep 0.25
    i=$((i + 1))
done
# The program looks for its photographs in the folder of its resolved path.
readlink /proc/$pid/exe >"$2" 2>/dev/null || true
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
[ $found -eq 1 ]
SCRIPT
PATH=$prefix/bin:$PATH LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
    "$(dirname "$0")/private_display.sh" sh "$scratch/start.sh" "$exec_line" "$scratch/exe" ||
    fail "'$exec_line' did not show the window \"Des milieux de sédimentation\""
exe=$(cat "$scratch/exe")
[ "$(dirname "$exe")" = "$(cd "$lib" && pwd -P)" ] ||
    fail "the running program resolves to $exe, not into $lib where its photographs are"
echo "OK: $mode installation in $prefix"
