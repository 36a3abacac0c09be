#!/usr/bin/env bash
# The real program under Xvfb and a window manager: a stopwatch run with its title and status
# bar, a 3-second countdown to "Time is up!", minutes out of range, and a held spin arrow.
# Usage: timer_e2e.sh VANTICK LEDCHECK ARTIFACT_DIR
. "$(dirname "$0")/lib.sh"
vantick=$1 ledcheck=$2 artifacts=$3
mkdir -p "$artifacts"

start_desktop
start_vantick "$vantick"
read -r wx wy _ wh < <(window_geometry "$WID")
cx=$wx cy=$((wy + wh - 250))  # the client area, below the menu bar

# Clicks at a point of the client area.
click() {
    xdotool mousemove --sync $((cx + $1)) $((cy + $2)) click 1
    sleep 0.2
}
# Replaces an edit's text, typed as a user does.
type_into() {
    click "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 80 "$3"
    sleep 0.3
}
# The first part of the status bar, as pixels.
status_shot() {
    import -window root -crop "118x16+$((cx + 3))+$((cy + 233))" "$artifacts/$1.png" ||
        fail "no screenshot"
    md5sum <"$artifacts/$1.png" | cut -d' ' -f1
}
title() { xdotool getwindowname "$WID"; }
timer_shown() {
    import -window root "$artifacts/$1.png" || fail "no screenshot"
    "$ledcheck" "$artifacts/$1.png" "$wx" "$wy" timer | cut -d' ' -f1
}
AT_START="315 115" AT_PAUSE="315 153" AT_COUNT_DOWN="53 162" AT_MINUTES="186 135" AT_SECONDS="186 161"

xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
sleep 1.2
stopped=$(status_shot status-stopped)

# A stopwatch: the title and the status bar follow it once a second.
# shellcheck disable=SC2086
click $AT_START
sleep 2.6
t=$(title)
echo "running: title '$t'"
[[ "$t" =~ ^00:00:0[1-3]\ -\ Vantick$ ]] || fail "title while running: '$t'"
running=$(status_shot status-running)
[ "$running" != "$stopped" ] || fail "the status bar did not change when the timer started"
# shellcheck disable=SC2086
click $AT_PAUSE
sleep 1.2
paused=$(status_shot status-paused)
[ "$paused" != "$running" ] && [ "$paused" != "$stopped" ] || fail "no paused status"
held=$(timer_shown paused-1)
sleep 1.1
[ "$(timer_shown paused-2)" = "$held" ] || fail "the paused timer moved"
echo "paused at $held"
# shellcheck disable=SC2086
click $AT_START
sleep 1.2
[ "$(status_shot status-stopped-again)" = "$stopped" ] || fail "status after STOP"
[ "$(timer_shown stopped)" = "00:00:00" ] || fail "STOP did not reset the stopwatch"

# A countdown of 3 seconds ends with "Time is up!" about 3 seconds after START.
# shellcheck disable=SC2086
click $AT_COUNT_DOWN
# shellcheck disable=SC2086
type_into $AT_SECONDS 3
[ "$(timer_shown countdown-set)" = "00:03:00" ] || fail "the set time is not shown"
# shellcheck disable=SC2086
click $AT_START
started=$(date +%s%N)
box=$(find_window '^Message$') || fail "no Time is up! message"
ended=$(date +%s%N)
ms=$(((ended - started) / 1000000))
echo "Time is up! after $ms ms"
[ "$ms" -ge 2500 ] && [ "$ms" -le 6000 ] || fail "Time is up! after $ms ms, not about 3000"
import -window root "$artifacts/vantick-e2e-time-is-up.png" || true
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^Message$' >/dev/null 2>&1 && fail "the message stayed open"
[[ "$(title)" == *" - Vantick - Countdown" ]] || fail "title in count-down mode: '$(title)'"

# 75 minutes: the range message, then the readout shows one hour and a quarter.
# shellcheck disable=SC2086
type_into $AT_MINUTES 75
box=$(find_window '^Vantick$') || fail "no range message for 75 minutes"
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
sleep 0.5
shown=$(timer_shown minutes-75)
echo "75 minutes and 3 seconds show $shown"
[ "$shown" = "01:15:03" ] || fail "75 minutes show '$shown'"

# A held spin arrow repeats until a box opens: one box, whatever the hold. First while the
# minutes are out of range (the range message), then while a countdown runs.
count_boxes() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
hold_hours_arrow() {
    xdotool mousemove --sync $((cx + 203)) $((cy + 104)) mousedown 1
    sleep 1.5
    xdotool mouseup 1
    sleep 0.5
}
for case in "range:^Vantick$" "running:^Error$"; do
    name=${case%%:*} box_title=${case#*:}
    if [ "$name" = running ]; then
        # shellcheck disable=SC2086
        type_into $AT_MINUTES 1
        # shellcheck disable=SC2086
        click $AT_START
    fi
    hold_hours_arrow
    boxes=$(count_boxes "$box_title")
    echo "held arrow, $name: $boxes box(es)"
    [ "$boxes" -eq 1 ] || fail "a held arrow ($name) opened $boxes boxes, not one"
    box=$(find_window "$box_title") || fail "no box"
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    xdotool key Return
    sleep 0.5
    [ "$(count_boxes "$box_title")" -eq 0 ] || fail "another box ($name) after OK: the arrow repeats on"
done

kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
