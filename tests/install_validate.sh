#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates the desktop entry and the AppStream metainfo the way software centres and menus
# read them. Exit code 77 (skipped) when neither validator is installed.
#   install_validate.sh <desktop file> <metainfo file>
set -eu
desktop=$1
metainfo=$2
ran=0
if command -v desktop-file-validate >/dev/null 2>&1; then
    # desktop-file-validate exits 0 on mere hints; any "error:" line is a real fault.
    out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out"; exit 1; }
    [ -z "$out" ] || echo "$out"
    if echo "$out" | grep -q "error:"; then exit 1; fi
    ran=1
else
    echo "desktop-file-validate missing (Debian package desktop-file-utils): desktop entry not checked"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    # No network: the check must not depend on the machine's connection; warnings count as faults.
    appstreamcli validate --no-net --strict --explain "$metainfo"
    ran=1
else
    echo "appstreamcli missing (Debian package appstream): metainfo not checked"
fi
[ "$ran" -eq 1 ] || exit 77
