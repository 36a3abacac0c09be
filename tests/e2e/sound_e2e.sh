#!/usr/bin/env bash
# The real program under Xvfb and a window manager, with SDL's disk audio driver: the alarm
# is written when a two-second countdown ends behind another window, and the window asks for
# attention.
# Usage: sound_e2e.sh VANTICK ARTIFACT_DIR
. "$(dirname "$0")/lib.sh"
vantick=$1 artifacts=$2
mkdir -p "$artifacts"

audio=$(mktemp)
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" SDL_DISKAUDIODELAY=10
start_desktop
start_vantick "$vantick"
read -r wx wy _ wh < <(window_geometry "$WID")
cx=$wx cy=$((wy + wh - 250))

click() {
    xdotool mousemove --sync $((cx + $1)) $((cy + $2)) click 1
    sleep 0.2
}
# Bytes of the audio file that are not silence.
sound_bytes() { tr -d '\000' <"$audio" | wc -c; }

xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
click 53 162  # count down
click 186 161 # seconds
xdotool key ctrl+a
xdotool type --delay 80 2
sleep 0.3
before=$(sound_bytes)
click 315 115 # START

# Another program comes to the front while the countdown runs.
xmessage -name other -geometry +600+500 "another program" &
OTHER_PID=$!
other=$(find_window '^other$') || fail "no other window"
xdotool windowactivate --sync "$other" >/dev/null 2>&1 || true

box=$(find_window '^Message$') || fail "no Time is up! message"
sleep 0.5
import -window root "$artifacts/vantick-e2e-alarm.png" || true
state=$(xprop -id "$WID" _NET_WM_STATE WM_HINTS)
echo "$state"
[[ "$state" == *_NET_WM_STATE_DEMANDS_ATTENTION* || "$state" == *urgent* ]] ||
    fail "the window did not ask for attention"
after=$(sound_bytes)
echo "audio bytes that are not silence: $before before START, $after after Time is up!"
[ "$after" -gt "$before" ] || fail "no alarm was written"

xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
sleep 0.5
kill "$OTHER_PID" 2>/dev/null
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
rm -f "$audio"
echo "PASS"
