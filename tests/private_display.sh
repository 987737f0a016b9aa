#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X server of its own with a D-Bus session bus of its own, ends both
# afterwards, and fails when the command left a process behind.
#
# The server is Xvfb started with -displayfd: it takes a display number that is really free (it
# binds the socket itself) and writes it once it accepts clients, where choosing a number by the
# lock files in /tmp can hand out one whose socket another server holds. The bus offers no
# service to start: without any bus, the D-Bus library behind Qt's accessibility support would
# fork to launch one, a child that can hang (under AddressSanitizer, on a lock held at the fork)
# and outlive the test; a bus that starts services would leave the accessibility bus running.
#
# Before the command runs, a client (xwininfo) must reach the display. The server never resets
# (-noreset): by default it starts over each time its last client leaves, which the probe and
# the tests' own polling clients do again and again while the program is connecting.
#
# Usage: private_display.sh COMMAND [ARGUMENTS...]
# XVFB_SCREEN sets the screen (default 1280x1024x24).
# Exit code: the command's; 1 when the server or the bus did not start or a process was left.
set -uo pipefail

# Only the command gets the private display and bus.
unset DISPLAY DBUS_SESSION_BUS_ADDRESS

tmp=$(mktemp -d)
server=
bus=
command_pid=

# Ends process $1: asks, then forces it after five seconds.
stop() {
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    echo "private_display: process $pid did not end when asked, killing it" >&2
    kill -KILL "$pid" 2>/dev/null || true
}

cleanup() {
    local pid
    for pid in $command_pid $bus $server; do stop "$pid"; done
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# Waits up to 30 s for a first line in file $1 written by process $2; prints it.
first_line() {
    local line i
    for i in $(seq 300); do
        if IFS= read -r line <"$1" && [ -n "$line" ]; then
            echo "$line"
            return 0
        fi
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

display=
for attempt in 1 2 3; do
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
        3>"$tmp/display" 2>"$tmp/xvfb.log" &
    server=$!
    if display=$(first_line "$tmp/display" "$server"); then
        # A positive control: a client reaches the display before the command is given it.
        DISPLAY=:$display xwininfo -root >/dev/null 2>"$tmp/probe.log" && break
        cat "$tmp/probe.log" >&2
        echo "private_display: display :$display does not answer (attempt $attempt)" >&2
    fi
    cat "$tmp/xvfb.log" >&2
    echo "private_display: the X server did not start (attempt $attempt)" >&2
    stop "$server"
    server=
    display=
    sleep "$attempt"
done
[ -n "$display" ] || exit 1

cat >"$tmp/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$tmp/bus.conf" --nofork --nopidfile --print-address=3 \
    3>"$tmp/bus" 2>"$tmp/bus.log" &
bus=$!
address=$(first_line "$tmp/bus" "$bus") ||
    { cat "$tmp/bus.log" >&2; echo "private_display: the session bus did not start" >&2; exit 1; }

# The mark in the command's environment is passed on to whatever it starts.
mark="PAYSAGES_PRIVATE_DISPLAY=$tmp"
env DISPLAY=:$display DBUS_SESSION_BUS_ADDRESS="$address" "$mark" "$@" &
command_pid=$!
wait "$command_pid"
rc=$?
command_pid=

# Whatever still runs with the mark in its environment came from the command. It gets ten
# seconds to end by itself, then it is ended and the run fails.
left() {
    grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3
}
for i in $(seq 100); do
    pids=$(left)
    [ -z "$pids" ] && exit "$rc"
    sleep 0.1
done
for pid in $pids; do
    echo "private_display: left running: $(tr '\0' ' ' </proc/"$pid"/cmdline 2>/dev/null)" >&2
    stop "$pid"
done
exit 1
