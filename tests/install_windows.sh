#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows program file's icon and resource script made on any build system: the icon
# is the window icon pixel for pixel, in 16 colours, kept in group 1 as image 30001; the script
# compiles where a MinGW windres is installed.
#   install_windows.sh <folder of paysages-ico's files and the .rc> <icone_fenetre.png> <version>
set -eu
dir=$1
png=$2
version=$3
fail() {
    echo "FAIL: $*"
    exit 1
}
command -v file >/dev/null 2>&1 || { echo "SKIP: file is not installed"; exit 77; }

ico=$dir/icone_fenetre.ico
kind=$(file -b "$ico")
[ "$kind" = "MS Windows icon resource - 1 icon, 32x32, 16 colors, 4 bits/pixel" ] ||
    fail "icone_fenetre.ico is: $kind"
# 6 + 16 directory bytes, 40 header bytes, 16 palette entries, 32 rows of 16 colour bytes
# and of 4 mask bytes.
[ "$(wc -c <"$ico")" -eq 766 ] || fail "icone_fenetre.ico holds $(wc -c <"$ico") bytes, not 766"
if command -v compare >/dev/null 2>&1; then
    differ=$(compare -metric AE "$ico" "$png" null: 2>&1) || fail "$differ pixels differ from $png"
fi
# The group resource's one entry ends with the number of its image.
[ "$(od -An -tu2 -j18 -N2 "$dir/icon-group-1.bin" | tr -d ' ')" = 30001 ] ||
    fail "icon group 1 does not name image 30001"
tail -c 744 "$ico" | cmp -s - "$dir/icon-30001.bin" ||
    fail "image 30001 is not the image of icone_fenetre.ico"

major=${version%%.*}
rest=${version#*.}
minor=${rest%%.*}
patch=${rest#*.}
grep -q "^FILEVERSION $major,$minor,$patch,0\$" "$dir/paysages-anciens.rc" ||
    fail "the resource script's FILEVERSION is not $version"
grep -q "VALUE \"FileVersion\", \"$major.$(printf %02d "$minor")\"" "$dir/paysages-anciens.rc" ||
    fail "the resource script's FileVersion string is not $major.$(printf %02d "$minor")"

windres=
for w in x86_64-w64-mingw32-windres i686-w64-mingw32-windres windres; do
    if command -v $w >/dev/null 2>&1; then windres=$w; break; fi
done
if [ -z "$windres" ]; then
    echo "No MinGW windres here: the resource script is not compiled (unverified)"
else
    $windres -i "$dir/paysages-anciens.rc" -O coff -o "$dir/paysages-anciens.res.o" ||
        fail "$windres cannot compile the resource script"
fi
echo "OK: Windows icon and resource script"
