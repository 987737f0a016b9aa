#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark: the lesson against the floor (bench/floor.cpp: the least Qt Widgets
# program showing one 748 x 544 window with one picture and one line of text), built in the
# same tree, and, for information, against the same floor without the text.
#
#   bench/startup.sh [build folder] [runs]          (defaults: build, 15)
#   SCALE=2 bench/startup.sh ...                    every program at that screen scale
#
# On a private Xvfb, alternating one run of each: the time from exec to the first window being
# mapped (MapNotify seen by xev on the root window) and the peak resident memory (VmHWM from
# /proc once the window is up, just before the process is killed). With valgrind installed it
# also counts the instructions of paysages-bench and paysages-floor-bench (start, first paint,
# quit) on Qt's offscreen platform, a figure that does not depend on the machine's load.
# Medians and ratios against the floor are printed; the last line is machine-readable and
# starts with the three ratios.
# Needs: Xvfb, xev (x11-utils), stdbuf (coreutils), awk; valgrind for the instruction counts.
set -euo pipefail
export LC_ALL=C # a decimal point in $EPOCHREALTIME and awk

build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
program=$build/paysages-anciens
floor=$build/paysages-floor
bare=$build/paysages-floor-picture # the floor without its line of text
for exe in "$program" "$floor" "$bare"; do
    [ -x "$exe" ] || { echo "missing $exe: build the tree first" >&2; exit 1; }
done

tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

# A free display of our own; Xvfb writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$tmp/display")
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR
# The screen scale the lesson and the floors all run at (Qt's scale factor), 1 unless given.
if [ -n "${SCALE:-}" ]; then
    export QT_SCALE_FACTOR=$SCALE
fi

# Every window mapped on the display, stamped the moment xev reports it.
: >"$tmp/maps"
(stdbuf -oL xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
    [[ $line == MapNotify* ]] && echo "$EPOCHREALTIME" >>"$tmp/maps"
done) &
pids+=($!)
sleep 0.5

exec {pause}<> <(:) # `read -t` on this waits without starting a process
wait_a_little() { read -r -t "$1" -u "$pause" || true; }

# One run: prints "milliseconds-to-map peak-KiB".
run_once() {
    local maps before start pid mapped=""
    mapfile -t maps <"$tmp/maps"
    before=${#maps[@]}
    start=$EPOCHREALTIME
    "$1" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 5000); do
        mapfile -t maps <"$tmp/maps"
        if [ ${#maps[@]} -gt "$before" ]; then
            mapped=${maps[$before]}
            break
        fi
        wait_a_little 0.002
    done
    [ -n "$mapped" ] || { echo "$1 mapped no window" >&2; kill "$pid"; exit 1; }
    wait_a_little 0.7 # the first paint and whatever follows it at once
    local peak
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v s="$start" -v m="$mapped" -v p="$peak" 'BEGIN {printf "%.1f %d\n", (m - s) * 1000, p}'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# A first start of each warms the disk cache and the font cache; it is not counted.
run_once "$program" >/dev/null
run_once "$floor" >/dev/null
run_once "$bare" >/dev/null
: >"$tmp/program" && : >"$tmp/floor" && : >"$tmp/bare"
printf '%-4s %11s %9s %11s %9s %11s %9s\n' run program_ms MiB floor_ms MiB picture_ms MiB
for i in $(seq "$runs"); do
    read -r pt pm < <(run_once "$program")
    read -r ft fm < <(run_once "$floor")
    read -r bt bm < <(run_once "$bare")
    echo "$pt $pm" >>"$tmp/program"
    echo "$ft $fm" >>"$tmp/floor"
    echo "$bt $bm" >>"$tmp/bare"
    awk -v i="$i" -v pt="$pt" -v pm="$pm" -v ft="$ft" -v fm="$fm" -v bt="$bt" -v bm="$bm" \
        'BEGIN {printf "%-4d %11.1f %9.1f %11.1f %9.1f %11.1f %9.1f\n", i, pt, pm / 1024, ft, fm / 1024, bt, bm / 1024}'
done

pt=$(cut -d' ' -f1 "$tmp/program" | median)
pm=$(cut -d' ' -f2 "$tmp/program" | median)
ft=$(cut -d' ' -f1 "$tmp/floor" | median)
fm=$(cut -d' ' -f2 "$tmp/floor" | median)
bt=$(cut -d' ' -f1 "$tmp/bare" | median)
bm=$(cut -d' ' -f2 "$tmp/bare" | median)
awk -v pt="$pt" -v pm="$pm" -v ft="$ft" -v fm="$fm" -v bt="$bt" -v bm="$bm" 'BEGIN {
    printf "median start-up: program %.1f ms, floor %.1f ms, ratio %.2f (target <= 1.05); floor without text %.1f ms, ratio %.2f\n", pt, ft, pt / ft, bt, pt / bt
    printf "median peak memory: program %.1f MiB, floor %.1f MiB, ratio %.2f (target <= 1.10); floor without text %.1f MiB, ratio %.2f\n", pm / 1024, fm / 1024, pm / fm, bm / 1024, pm / bm
}'

# Instructions from exec to the quit after the first paint, on the offscreen platform.
instructions() {
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$tmp/callgrind.out" \
        "$1" 2>&1 | awk '/Collected :/ {print $NF}'
}
pi=NA fi=NA bi=NA ir=NA
if command -v valgrind >/dev/null; then
    pi=$(instructions "$build/paysages-bench")
    fi=$(instructions "$build/paysages-floor-bench")
    bi=$(instructions "$build/paysages-floor-picture-bench")
    ir=$(awk -v a="$pi" -v b="$fi" 'BEGIN {printf "%.2f", a / b}')
    echo "instructions to the first paint (callgrind, offscreen): program $pi, floor $fi, ratio $ir (target <= 1.35); floor without text $bi"
else
    echo "valgrind is not installed: no instruction counts"
fi

awk -v pt="$pt" -v pm="$pm" -v ft="$ft" -v fm="$fm" -v bt="$bt" -v bm="$bm" -v pi="$pi" -v fi="$fi" -v bi="$bi" -v ir="$ir" -v n="$runs" 'BEGIN {
    printf "startup_ratio=%.2f memory_ratio=%.2f instruction_ratio=%s program_ms=%.1f floor_ms=%.1f program_kib=%d floor_kib=%d program_instructions=%s floor_instructions=%s picture_floor_ms=%.1f picture_floor_kib=%d picture_floor_instructions=%s runs=%d\n",
        pt / ft, pm / fm, ir, pt, ft, pm, fm, pi, fi, bt, bm, bi, n
}'
