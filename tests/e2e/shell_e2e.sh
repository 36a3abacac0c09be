#!/usr/bin/env bash
# The real program under Xvfb and a window manager: window, Escape, Exit, and its clock.
# Usage: shell_e2e.sh VANTICK LEDCHECK ARTIFACT_DIR
. "$(dirname "$0")/lib.sh"
vantick=$1 ledcheck=$2 artifacts=$3
mkdir -p "$artifacts"

start_desktop
start_vantick "$vantick"

read -r x y w h < <(window_geometry "$WID")
read -r fl fr ft fb < <(frame_extents "$WID")
echo "window at $x,$y size ${w}x$h, frame $fl $fr $ft $fb"
[ "$w" -eq 380 ] || fail "client width $w, not 380"
menu=$((h - 250))
[ "$menu" -ge 15 ] && [ "$menu" -le 40 ] || fail "height $h leaves $menu for the menu bar"
[ $((x - fl)) -eq 220 ] && [ $((y - ft)) -eq 100 ] || fail "frame at $((x - fl)),$((y - ft)), not 220,100"

# Escape does not close the main window.
xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
xdotool key Escape
sleep 0.5
kill -0 "$APP_PID" 2>/dev/null || fail "Escape ended the program"
[[ "$(xwininfo -id "$WID")" == *IsViewable* ]] || fail "Escape hid the window"

# The clock shows the local time in the LED glyphs of the design.
sleep 1.2
before=$(date +%s)
import -window root "$artifacts/vantick-e2e.png" || fail "no screenshot"
after=$(date +%s)
shown=$("$ledcheck" "$artifacts/vantick-e2e.png" "$x" "$y") || fail "no clock readout at (20, 30)"
read -r clock menuSeen <<<"$shown"
echo "clock shows $clock, menu bar $menuSeen pixels"
[ "$menuSeen" -eq "$menu" ] || fail "clock found $menuSeen below the window top, expected $menu"
clock_shows_between "$clock" "$before" "$after"

# Exit from the keyboard, answered Yes.
exit_by_menu "$artifacts/vantick-e2e-exit.png"
wait_for_exit "$APP_PID"
status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "PASS"
