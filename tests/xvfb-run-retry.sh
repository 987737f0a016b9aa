#!/usr/bin/env bash
# Runs a command on a private X server (xvfb-run -a), starting the server again when it did not
# come up: xvfb-run picks a display number that looks free, but on a busy machine a server that
# has just ended, or one started at the same moment, can still take it.
#
# Usage: xvfb-run-retry.sh COMMAND [ARGUMENTS...]
# XVFB_SCREEN sets the screen (default 1280x1024x24).
set -uo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT
rc=1
for attempt in 1 2 3 4 5; do
    xvfb-run -a -s "-screen 0 ${XVFB_SCREEN:-1280x1024x24} -nolisten tcp" "$@" 2> >(tee "$log" >&2)
    rc=$?
    wait # for tee to finish writing the log
    grep -q "Xvfb failed to start" "$log" || exit "$rc"
    echo "xvfb-run-retry: the X server did not start (attempt $attempt), trying again" >&2
    sleep $((attempt * 2))
done
exit "$rc"
