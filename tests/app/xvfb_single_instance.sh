#!/usr/bin/env bash
# A second start on the data folder of a running calculator, under a window manager (openbox): the running
# calculator's window, minimised, comes back to the front and takes the focus, and the second start ends
# with status 0 without a window of its own. Run inside xvfb-run; the argument is the build folder.
set -uo pipefail
BUILD="$1"
TMP="$(mktemp -d)"
trap 'kill $APP $WM 2>/dev/null; rm -rf "$TMP"' EXIT
export HOME="$TMP/home" XDG_DATA_HOME="$TMP/data" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_DATA_HOME"
FAILED=0
fail() { echo "FAILED: $*"; FAILED=1; }

openbox >/dev/null 2>&1 &
WM=$!
sleep 1
"$BUILD/orvane-t3k" >"$TMP/app.log" 2>&1 &
APP=$!
WIN=$(xdotool search --sync --name "Orvane-T3K Advanced" | head -1)
xdotool windowactivate --sync "$WIN"
sleep 1
mapped() { xwininfo -id "$WIN" | grep -q "Map State: IsViewable"; }

xdotool windowminimize --sync "$WIN"
sleep 0.5
mapped && fail "the window did not minimise"

START=$(date +%s%N)
timeout 10 "$BUILD/orvane-t3k" >"$TMP/second.log" 2>&1
RC=$?
echo "second start ended with $RC after $((($(date +%s%N) - START) / 1000000)) ms"
[ "$RC" -eq 0 ] || fail "the second start ended with status $RC: $(cat "$TMP/second.log")"

tries=0
until mapped && [ "$(xdotool getactivewindow 2>/dev/null)" = "$WIN" ]; do
    tries=$((tries + 1))
    if [ "$tries" -ge 50 ]; then
        fail "the running calculator's window is not back in front (active: $(xdotool getactivewindow 2>/dev/null), ours: $WIN)"
        break
    fi
    sleep 0.1
done
[ "$(xdotool search --name "Orvane-T3K Advanced" | wc -l)" -eq 1 ] || fail "more than one calculator window"
kill -0 "$APP" 2>/dev/null || fail "the running calculator has ended"

kill -TERM "$APP"
for _ in $(seq 1 20); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP" 2>/dev/null && fail "the calculator did not end within 2 s of SIGTERM"
wait "$APP"
RC=$?
[ "$RC" -eq 0 ] || fail "the calculator ended with status $RC"
[ "$FAILED" -eq 0 ] && echo "passed"
exit "$FAILED"
