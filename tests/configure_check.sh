#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures the lesson as a packager does, with BUILD_TESTING=OFF, in a scratch folder: the
# configuration must look for no test tool and define neither tests nor the start-up
# benchmark's programs.
#   configure_check.sh <source> <scratch> <cmake> <generator> <c++ compiler>
set -eu
source=$1
scratch=$2
cmake=$3
generator=$4
compiler=$5
fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$scratch"
"$cmake" -S "$source" -B "$scratch" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
    -DBUILD_TESTING=OFF >"$scratch.log" 2>&1 || { cat "$scratch.log"; fail "configuring failed"; }
for tool in XVFB DBUS_DAEMON READELF CLANG_FORMAT; do
    grep -q "^$tool:" "$scratch/CMakeCache.txt" && fail "the configuration looked for $tool"
done
grep -q "^Qt6Test_DIR:PATH=/" "$scratch/CMakeCache.txt" && fail "the configuration looked for Qt Test"
[ ! -e "$scratch/CTestTestfile.cmake" ] || fail "tests are defined"
for target in tst_look paysages-floor paysages-bench e2e-close-request; do
    grep -rqsw --include=build.ninja --include=Makefile "$target" "$scratch" &&
        fail "$target is a target"
done
rm -rf "$scratch" "$scratch.log"
echo "OK: configured without tests"
