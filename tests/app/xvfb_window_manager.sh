#!/usr/bin/env bash
# The real application under a window manager (openbox), driven with xdotool as a user would: a held key,
# menus closed with Escape and Alt pressed alone leave the keyboard with the calculator, the window
# manager's maximise and View > Maximum Size keep the whole window on the screen, and a second maximise
# gives back the window from before. Run inside xvfb-run; the
# argument is the build folder. Pictures of the screen go to that folder.
set -uo pipefail
BUILD="$1"
TMP="$(mktemp -d)"
trap 'kill $APP $WM 2>/dev/null; rm -rf "$TMP"' EXIT
export HOME="$TMP/home" XDG_DATA_HOME="$TMP/data" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_DATA_HOME"
FAILED=0
fail() { echo "FAILED: $*"; FAILED=1; }

read -r SCREEN_W SCREEN_H < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
openbox >/dev/null 2>&1 &
WM=$!
sleep 1
"$BUILD/orvane-t3k" >"${APPLOG:-$TMP/app.log}" 2>&1 &
APP=$!
WIN=$(xdotool search --sync --name "Orvane-T3K Advanced" | head -1)
xdotool windowactivate --sync "$WIN"
sleep 1

# The whole window, frame included, as left top width height.
frame() {
    local info ext
    info=$(xwininfo -id "$WIN")
    ext=$(xprop -id "$WIN" _NET_FRAME_EXTENTS | cut -d= -f2 | tr -d ' ')
    IFS=, read -r L R T B <<<"$ext"
    local x y w h
    x=$(awk '/Absolute upper-left X/{print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/{print $4}' <<<"$info")
    w=$(awk '/Width:/{print $2}' <<<"$info")
    h=$(awk '/Height:/{print $2}' <<<"$info")
    echo "$((x - L)) $((y - T)) $((w + L + R)) $((h + T + B))"
}
# The window manager and the application settle a size change in a few round trips, later on a loaded
# machine: the check waits up to five seconds for the whole window to be on the screen.
on_screen() {
    local x y w h
    read -r x y w h < <(frame)
    echo "$x $y $w $h"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$SCREEN_W" ] && [ $((y + h)) -le "$SCREEN_H" ]
}
expect_on_screen() {
    local at tries=0
    until at=$(on_screen); do
        tries=$((tries + 1))
        if [ "$tries" -ge 50 ]; then
            echo "$1: window at $at"
            fail "$1 leaves part of the window off the ${SCREEN_W}x${SCREEN_H} screen"
            return
        fi
        sleep 0.1
    done
    echo "$1: window at $at"
}
picture() { command -v import >/dev/null && import -window root "$BUILD/wm-$1.png"; }

# The window carries the application's icon for the window manager's title bar and task switcher.
ICON=$(xprop -id "$WIN" _NET_WM_ICON)
grep -q "Icon (" <<<"$ICON" || fail "the window has no icon (_NET_WM_ICON is empty)"

# Keys: 7 held for a second, stored in register 0; each of 6, 5, 4 and 3 after a menu closed by Escape, Alt
# alone or a dialog closed.
xdotool keydown 7; sleep 1.2; xdotool keyup 7; sleep 0.3
xdotool type s0; sleep 0.2
xdotool mousemove --window "$WIN" 95 9 click 1; sleep 0.5   # a menu opened with the mouse
xdotool key Escape; sleep 0.3
xdotool type 6; sleep 0.2; xdotool key Return; sleep 0.2
xdotool key alt; sleep 0.3
xdotool type 5; sleep 0.2; xdotool key Return; sleep 0.2
xdotool key alt+v; sleep 0.5; xdotool key Escape; sleep 0.3
xdotool type 4; sleep 0.2; xdotool key Return; sleep 0.2
xdotool key ctrl+s; sleep 1   # the save-selection window
picture save-selection
xdotool key Escape; sleep 0.5
xdotool type 3; sleep 0.3
# Caps Lock on: the s key alone still stores (into register 2), as it does with Caps Lock off.
xdotool key Caps_Lock; sleep 0.2
xdotool key s; sleep 0.1; xdotool key 2; sleep 0.2
xdotool key Caps_Lock; sleep 0.2

# The window manager's maximise, by a double click on the title bar and by its maximise button (openbox's
# layout puts it second from the right, 27 pixels in from the frame's right edge); each time a second one
# gives back the size and the place from before.
title_bar() { read -r X Y W H < <(frame); xdotool mousemove $((X + 150)) $((Y + 8)); sleep 0.2; xdotool click --repeat 2 --delay 100 1; }
maximise_button() { read -r X Y W H < <(frame); xdotool mousemove $((X + W - 27)) $((Y + 10)); sleep 0.2; xdotool click 1; }
maximised() { xprop -id "$WIN" _NET_WM_STATE | grep -q MAXIMIZED; }
# Waits up to five seconds for the whole window to stand at $2 (or, with "not", anywhere else).
# Two frames are the same when each edge is within one device pixel less than the pixel ratio: a position
# kept in device-independent pixels comes back rounded to a whole one at a ratio above 1.
same_frame() {
    local slack=$(( ${QT_SCALE_FACTOR:-1} - 1 )) a b i
    read -ra a <<<"$1"
    read -ra b <<<"$2"
    for i in 0 1 2 3; do
        local d=$(( a[i] - b[i] ))
        [ "${d#-}" -le "$slack" ] || return 1
    done
}
expect_frame() {
    local at tries=0
    until at=$(frame); if [ "$1" = not ]; then ! same_frame "$at" "$2"; else same_frame "$at" "$2"; fi; do
        tries=$((tries + 1))
        if [ "$tries" -ge 50 ]; then
            fail "$3: the window is at $at (expected $1 $2)"
            return
        fi
        sleep 0.1
    done
    echo "$3: window at $at"
}
xdotool mousemove 5 5; sleep 0.3
BEFORE=$(frame)
for way in title_bar maximise_button; do
    "$way"
    expect_frame not "$BEFORE" "maximise by $way"
    expect_on_screen "maximise by $way"
    picture "maximise-$way"
    for _ in $(seq 50); do maximised || break; sleep 0.1; done
    maximised && fail "the window stays maximised, stretched over the screen"
    # Past the half second in which the window takes word of the maximised state as the window
    # manager's echo of this maximise.
    sleep 1.2
    "$way"
    expect_frame is "$BEFORE" "a second maximise by $way"
    sleep 0.6
done
# Both panels, then View > Maximum Size (the sixth item of the View menu).
xdotool key ctrl+t; sleep 0.3; xdotool key ctrl+m; sleep 0.5
expect_on_screen "both panels"
xdotool key alt+v; sleep 0.4; xdotool key Down Down Down Down Down; sleep 0.2; xdotool key Return; sleep 1
expect_on_screen "Maximum Size"
picture maximum-size

kill -TERM "$APP"; wait "$APP"
MEMORY=$(cat "$XDG_DATA_HOME"/*/*/Memory.txt)
for want in '"Stk-1":"r|+3.0E+00' '"Stk-2":"r|+4.0E+00' '"Stk-3":"r|+5.0E+00' '"Stk-4":"r|+6.0E+00' \
    '"REG-00":"r|+7.0E+00' '"REG-02":"r|+3.0E+00'; do
    grep -qF "$want" <<<"$MEMORY" || fail "the keys did not all reach the calculator: no $want in $(head -c 200 <<<"$MEMORY")"
done
exit $FAILED
