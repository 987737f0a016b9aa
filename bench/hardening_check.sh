#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a release build of the program carries the hardening the build asks for:
#   PIE              the ELF type is DYN
#   full RELRO       a GNU_RELRO segment and immediate binding (BIND_NOW or FLAGS_1 NOW)
#   stack protector  a reference to __stack_chk_fail
#   _FORTIFY_SOURCE  references to the checked libc calls (__memcpy_chk, __snprintf_chk...),
#                    or else the flag among the executable's compile options
# Usage: hardening_check.sh <executable> [its compile options, in one argument]
set -euo pipefail
exe=$1
failed=0
check() { # description, then the command that must succeed
    local what=$1
    shift
    if "$@" >/dev/null 2>&1; then
        echo "ok   $what"
    else
        echo "FAIL $what"
        failed=1
    fi
}

header=$(readelf -h -W "$exe")
segments=$(readelf -l -W "$exe")
dynamic=$(readelf -d -W "$exe")
symbols=$(readelf --dyn-syms -W "$exe")

check "position-independent executable (type DYN)" grep -Eq 'Type:[[:space:]]+DYN' <<<"$header"
check "read-only relocations (GNU_RELRO)" grep -q 'GNU_RELRO' <<<"$segments"
check "immediate binding (BIND_NOW or FLAGS_1 NOW)" grep -Eq '\(BIND_NOW\)|\(FLAGS_1\).*NOW' <<<"$dynamic"
check "stack protector (__stack_chk_fail)" grep -q '__stack_chk_fail' <<<"$symbols"
# The lesson's strings and memory go through Qt, which is built and hardened by the system: the
# program's own code may well make no call whose buffer size the compiler knows, and then no
# checked call is left to find. The flags it was compiled with (given by the build) tell then.
checked=$(grep -Eo '__[a-z0-9_]+_chk\b' <<<"$symbols" | grep -v '^__stack_chk' | sort -u | tr '\n' ' ' || true)
if [ -n "$checked" ]; then
    echo "ok   checked libc calls (_FORTIFY_SOURCE): $checked"
elif [[ " ${2:-} " == *" -D_FORTIFY_SOURCE=2 "* ]]; then
    echo "ok   built with -D_FORTIFY_SOURCE=2 (no call of the program's own code needs checking)"
else
    echo "FAIL no checked libc call, and -D_FORTIFY_SOURCE=2 is not among the flags: ${2:-none given}"
    failed=1
fi
exit $failed
