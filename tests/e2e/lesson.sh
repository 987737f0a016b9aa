#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole lesson played by a pupil on a real X server: the built program on a private Xvfb with
# Qt's xcb platform and no window manager, driven with xdotool through its real windows, message
# boxes, photo viewers, drags and ten-second copy waits, from the start window to the end of the
# program (exit code 0). Every stage and the viewer are photographed into SCREENS.
#
# Usage: lesson.sh PROGRAM SCREENS CLOSE-REQUEST [SCALE]
#   PROGRAM        the built paysages-anciens (its sixteen photographs beside it)
#   SCREENS        folder for the screenshots (emptied first)
#   CLOSE-REQUEST  the helper that sends WM_DELETE_WINDOW to a window, as a window manager does
#   SCALE          the screen's scale, a whole number (default 1): the program runs with Qt's
#                  scale factor on a server as many times wider and taller
set -euo pipefail

if [ "${1:-}" != --on-display ]; then
    [ $# -eq 3 ] || [ $# -eq 4 ] ||
        { echo "usage: $0 PROGRAM SCREENS CLOSE-REQUEST [SCALE]" >&2; exit 2; }
    # A private server and session bus of its own, whatever display the caller has.
    export XVFB_SCREEN=$((1280 * ${4:-1}))x$((1024 * ${4:-1}))x24
    exec "$(dirname "$0")/../private_display.sh" bash "$0" --on-display "$@"
fi
shift
program=$(realpath "$1")
screens=$2
close_request=$(realpath "$3")
readonly scale=${4:-1}
mkdir -p "$screens"
rm -f "$screens"/*.png

export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
[ "$scale" = 1 ] || export QT_SCALE_FACTOR=$scale

# Generous bounds: the sanitizer build on a busy two-core machine is many times slower than a
# plain one, and every wait below ends as soon as what it waits for is there.
readonly limit=60 # seconds for any window to appear or go
readonly twips_per_px=15

now_ms() { date +%s%3N; }
started=$(now_ms)
shots=0
pid=

# Tenths of a second from milliseconds, for the log.
seconds() { printf '%d.%d' $(($1 / 1000)) $(($1 % 1000 / 100)); }
# The log goes to stderr, so that it also comes out of the functions whose output is captured.
log() { printf '[%6s s] %s\n' "$(seconds $(($(now_ms) - started)))" "$*" >&2; }

fail()
{
    log "FAILED: $*"
    import -window root "$screens/failure.png" 2>/dev/null || true
    xwininfo -root -children >&2 2>/dev/null || true
    exit 1
}

cleanup()
{
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

shot()
{
    shots=$((shots + 1))
    local file
    file=$(printf '%s/%02d-%s.png' "$screens" "$shots" "$1")
    import -window root "$file"
    log "screenshot $(basename "$file")"
}

# The program's mapped top-level windows, top-most first: "decimal-id<TAB>name" per line. The
# message box with an empty title has an empty name.
program_windows()
{
    local viewable id name
    viewable=" $( (xdotool search --onlyvisible --classname '^paysages-anciens$' 2>/dev/null ||
        true) | tr '\n' ' ') "
    # xwininfo lists the root's children top-most first; with no window manager they are the
    # program's own windows, not frames.
    xwininfo -root -children |
        sed -n 's/^ *\(0x[0-9a-f]*\) .*("paysages-anciens" "paysages-anciens").*/\1/p' |
        while read -r id; do
            id=$((id))
            case $viewable in *" $id "*) ;; *) continue ;; esac
            name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
            printf '%s\t%s\n' "$id" "$name"
        done
}

# The id of the mapped window of the program whose caption is exactly $1 (waits for it).
window()
{
    local caption=$1 deadline=$((SECONDS + limit)) id
    while [ $SECONDS -lt $deadline ]; do
        id=$(program_windows | awk -F '\t' -v c="$caption" '$2 == c && !n++ { print $1 }')
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$caption\""
        sleep 0.1
    done
    fail "no window \"$caption\" within $limit s"
}

# Whether window $1 is on screen.
shown()
{
    local ids
    ids=$(program_windows | cut -f1)
    grep -qx "$1" <<<"$ids"
}

# Whether a window captioned $1 is on screen.
shown_captioned()
{
    local captions
    captions=$(program_windows | cut -f2)
    grep -qxF "$1" <<<"$captions"
}

# Waits until window $1 is no longer on screen.
gone()
{
    local id=$1 what=$2 deadline=$((SECONDS + limit))
    while [ $SECONDS -lt $deadline ]; do
        shown "$id" || return 0
        sleep 0.1
    done
    fail "$what still on screen after $limit s"
}

# Exactly one stage on screen, and it is window $1: nothing else of the program is mapped.
only()
{
    local id=$1 what=$2 all
    all=$(program_windows | cut -f1 | tr '\n' ' ')
    [ "$all" = "$id " ] || fail "$what should be the only window on screen, found: $(program_windows | tr '\t\n' ': ')"
}

# Waits until window $1 has the keyboard focus: with no window manager, nobody but the program
# gives it, so a box or window that does not take it would leave the pupil's keys going nowhere.
focused()
{
    local id=$1 what=$2 deadline=$((SECONDS + limit))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && return 0
        sleep 0.1
    done
    fail "$what never got the keyboard focus (focus is on $(xdotool getwindowfocus))"
}

# Top-left corner of window $1's client area on the screen, into WX and WY.
origin()
{
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    WX=$X WY=$Y
}

# Screen point of a control of window $1: its left/top in twips, plus an offset in pixels
# (default: the middle of a control of width/height $4/$5 twips). Twips and offsets are the
# window's logical pixels; the screen has `scale` of its own pixels to each.
point()
{
    origin "$1"
    PX=$((WX + ($2 / twips_per_px + $4) * scale))
    PY=$((WY + ($3 / twips_per_px + $5) * scale))
}
centre_of() { point "$1" "$2" "$3" $(($4 / twips_per_px / 2)) $(($5 / twips_per_px / 2)); }

click_at() { xdotool mousemove "$PX" "$PY" click 1; }

# Clicks the middle of the control at twips left top width height in window $1.
click()
{
    centre_of "$@"
    click_at
}

# Clicks a picture (whose control takes the picture's own size) near its top-left corner.
click_picture()
{
    point "$1" "$2" "$3" 30 40
    click_at
}

type_text() { xdotool type --delay 40 "$1"; }

# Waits for the message box titled $1, checks that it is in front and has the keyboard focus,
# photographs it when $2 names the screenshot, and closes it with Return as the pupil does.
message()
{
    local title=$1 picture=${2:-} id all
    id=$(window "$title")
    all=$(program_windows)
    [ "${all%%$'\t'*}" = "$id" ] || fail "the message box \"$title\" is not in front of the stage"
    focused "$id" "the message box \"$title\""
    [ -n "$picture" ] && shot "$picture"
    xdotool key Return
    gone "$id" "the message box \"$title\""
    log "message \"$title\" closed with Return"
}

# Sends system close requests to window $1. On this bare server about one request in three
# never reaches the program's event handling (seen with Qt's own event log), so a stage gets
# several: all of them lost is below one chance in a hundred.
close_requests()
{
    local id=$1 count=$2 i
    for i in $(seq "$count"); do
        "$close_request" "$id" || fail "could not send a close request to window $id"
        sleep 0.2
    done
}

# System close requests on stage $1 (the close box, Alt+F4) must be refused: the stage stays,
# untouched. Whatever the pupil does next shows it: the requests are queued before that input.
refuse_close()
{
    local id=$1 what=$2
    close_requests "$id" 5
    sleep 0.3
    kill -0 "$pid" 2>/dev/null || fail "a close request on $what ended the program"
    shown "$id" || fail "a close request closed $what"
    log "close requests on $what refused"
}

# Drags with the real mouse from one screen point to another, in small steps, as a hand does;
# photographs the drag half-way when $5 names the screenshot.
drag()
{
    local from_x=$1 from_y=$2 to_x=$3 to_y=$4 picture=${5:-} step
    xdotool mousemove "$from_x" "$from_y"
    xdotool mousedown 1
    for step in $(seq 1 12); do
        xdotool mousemove $((from_x + (to_x - from_x) * step / 12)) \
            $((from_y + (to_y - from_y) * step / 12))
        sleep 0.03
        [ "$step" = 8 ] && [ -n "$picture" ] && shot "$picture"
    done
    xdotool mouseup 1
}

# Clicks the course sheet's closing button (left/top $2/$3 twips in window $1) until it hands
# over: the window captioned $4 appears, or the program ends when $4 is empty. The button must
# stay disabled for the ten seconds of copy time that start when the last gap is filled, at the
# time $5 (milliseconds) or a moment before: the last key's press fills it, its release follows.
after_copy_time()
{
    local id=$1 next=$4 filled=$5 deadline=$((SECONDS + limit + 10)) waited
    centre_of "$id" "$2" "$3" 4905 555
    while [ $SECONDS -lt $deadline ]; do
        if [ -n "$next" ]; then
            shown_captioned "$next" && break
        else
            kill -0 "$pid" 2>/dev/null || break
        fi
        click_at
        sleep 0.25
    done
    waited=$(($(now_ms) - filled))
    log "the sheet handed over $(seconds "$waited") s after its last gap was filled"
    if [ -n "$next" ]; then
        shown_captioned "$next" || fail "the sheet never handed over"
    fi
    [ "$waited" -ge 9500 ] || fail "the closing button worked before the copy time ($waited ms)"
}

# ---------------------------------------------------------------------------------------------

# A French pupil's keyboard: the accented letters are keys of their own, so the text arrives
# through the layout the program reads at start rather than through keys remapped on the fly.
setxkbmap fr

log "starting $program"
"$program" &
pid=$!

# --- Stage 1: milieu --------------------------------------------------------------------------
stage=$(window "Des milieux de sédimentation")
only "$stage" milieu
focused "$stage" milieu
shot milieu
origin "$stage"
log "milieu at $WX,$WY"

# The first rock's photograph, in the real viewer, closed with its own button.
click_picture "$stage" 225 870
viewer=$(window "Photo")
focused "$viewer" "the photo viewer"
shot viewer-rock1
origin "$viewer"
log "viewer at $WX,$WY"
click "$viewer" 9375 4065 750 495 # "Fermer"
gone "$viewer" "the photo viewer"

# An environment's photograph, this time closed by the system's close request: the viewer has
# a close box, so this shows that the requests arrive, and that the stages below refuse them.
click_picture "$stage" 7800 3330
viewer=$(window "Photo")
shot viewer-environment2
requests=0
while shown "$viewer" && [ $requests -lt 20 ]; do
    close_requests "$viewer" 1
    requests=$((requests + 1))
    sleep 0.3
done
gone "$viewer" "the photo viewer after $requests close requests"
log "the photo viewer closed after $requests close request(s)"

# A first try the program does not understand: the message has the empty title.
click "$stage" 2760 2325 2955 345
type_text "Plage"
xdotool key Return
message "" milieu-not-understood
# The right words instead; a close request meanwhile loses nothing: Enter still checks them.
click "$stage" 2760 2325 2955 345
xdotool key ctrl+a
type_text "c'est une plage"
refuse_close "$stage" milieu
xdotool key Return
message "BIEN"
click "$stage" 2760 4530 2955 345
type_text "zone sableuse agitée"
xdotool key Return
message "BIEN"
click "$stage" 2745 7215 2955 345
type_text "le lit d'une rivière en crue"
shot milieu-completed
click "$stage" 5775 7215 1680 360 # "VERIFIER"
message "BIEN" milieu-last-message
gone "$stage" milieu

# --- Stage 2: FrmCours1 -----------------------------------------------------------------------
stage=$(window "Le cours à retenir")
only "$stage" FrmCours1
focused "$stage" FrmCours1
shot FrmCours1
# Each drop-down: into its field, then down the list with the arrow key to the right item.
click "$stage" 8070 2355 1395 315
xdotool key Down Down
refuse_close "$stage" FrmCours1
click "$stage" 2175 2745 4635 315
xdotool key Down Down Down
click "$stage" 750 3435 2565 315
xdotool key Down
filled=$(now_ms)
sleep 1
shot FrmCours1-completed
after_copy_time "$stage" 1380 6465 "Histoire d'une région" "$filled"
gone "$stage" FrmCours1

# --- Stage 3: reconstituer --------------------------------------------------------------------
stage=$(window "Histoire d'une région")
only "$stage" reconstituer
focused "$stage" reconstituer
shot reconstituer
click "$stage" 7935 1350 675 360
type_text "3,1"
xdotool key Return
message "BIEN"
click "$stage" 7830 2835 675 360
type_text "oui"
click "$stage" 8625 2835 1140 360
message "BIEN"
click "$stage" 7230 4440 1230 240 # Q3: "Roche n°2"
click "$stage" 8535 4440 1230 240 # Q3: "Roche n°3"
refuse_close "$stage" reconstituer
click "$stage" 10005 4350 1140 360
message "OUI !"
click "$stage" 6810 6180 1230 240 # Q4: "Roche n°1"
click "$stage" 6810 6465 1230 240 # Q4: "Roche n°2"
click "$stage" 8175 6195 1230 240 # Q4: "Roche n°3"
click "$stage" 9900 6180 1140 360
message "Bien"
shot reconstituer-completed
click "$stage" 6750 7365 2745 690 # "S U I T E"
gone "$stage" reconstituer

# --- Stage 4: Reconstituer2 -------------------------------------------------------------------
stage=$(window "Reconstituer un paysage")
only "$stage" Reconstituer2
focused "$stage" Reconstituer2
shot Reconstituer2
# Each card by its top-left part onto the middle of its frame: sea to 1, semi-desert to 2,
# forest to 3.
cards=("6735 4005" "6735 5655" "6720 2385")
frames=("3945 1110" "3900 3840" "3885 6855")
for i in 0 1 2; do
    read -r left top <<<"${cards[$i]}"
    point "$stage" "$left" "$top" 30 20
    from_x=$PX from_y=$PY
    read -r left top <<<"${frames[$i]}"
    centre_of "$stage" "$left" "$top" 2250 1365
    if [ "$i" = 0 ]; then
        drag "$from_x" "$from_y" "$PX" "$PY" Reconstituer2-dragging
        refuse_close "$stage" Reconstituer2
    else
        drag "$from_x" "$from_y" "$PX" "$PY"
    fi
done
sleep 0.5
shot Reconstituer2-completed
click "$stage" 6855 7620 2070 390 # "VERIFIER"
message "BIEN" Reconstituer2-message
click "$stage" 6525 7440 2625 720 # "S U I T E"
gone "$stage" Reconstituer2

# --- Stage 5: FrmCours2 -----------------------------------------------------------------------
stage=$(window "Le cours à retenir")
only "$stage" FrmCours2
focused "$stage" FrmCours2
shot FrmCours2
click "$stage" 5685 3015 1680 375
type_text "reconstitution"
click "$stage" 5370 3405 1245 375
type_text "paysages"
filled=$(now_ms)
refuse_close "$stage" FrmCours2
sleep 1
shot FrmCours2-completed
after_copy_time "$stage" 5115 5835 "" "$filled" # "F I N"

# --- The end ----------------------------------------------------------------------------------
deadline=$((SECONDS + limit))
while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program is still running after F I N"
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "the program ended with exit code $status"
log "the lesson ended with exit code 0; screenshots in $screens"
