#!/usr/bin/env bash
# The real program read as a screen reader reads it, over the desktop's accessibility bus:
# out of the registry while the session's accessibility is off, then its window, controls and
# their names, states, texts, values and actions (the edits as spin buttons, the progress bar
# with none); a stopwatch started by START's action, the mode switched by a mouse click, Up
# in the focused spin button told as its value, a value set, a countdown to "Time is up!"
# closed by OK's action. The reader prints the tree it read.
# Usage: a11y_e2e.sh VANTICK BUS_CONFIG
. "$(dirname "$0")/lib.sh"
vantick=$1 conf=$2
reader_py="$(dirname "$0")/a11y_read.py"

# Debian's python: pyatspi is a Debian package, not on another python's path.
reader() { VANTICK_PID=$APP_PID WID=$WID timeout 90 /usr/bin/python3 "$reader_py" "$@"; }
failed=()
step() { reader "$@" || failed+=("$1"); }
click_on() {
    local xy
    xy=$(reader center "$1") || { failed+=("click on $1"); return 1; }
    # shellcheck disable=SC2086
    xdotool mousemove --sync $xy click 1
    sleep 0.3
}

start_desktop
start_a11y_bus "$conf"

# A session without a screen reader: the program keeps out of the registry.
start_vantick "$vantick"
reader absent 3 || fail "Vantick joined the registry while accessibility is off"
a11y_status ScreenReaderEnabled true
# Qt 6.4 reads the status only when the program starts.
if reader appears 5; then
    echo "switched on while it runs: Vantick joined the registry"
else
    echo "switched on while it runs: Vantick did not join the registry; started again"
fi
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null

start_vantick "$vantick"
step start
xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
click_on "count down"
click_on seconds && xdotool key ctrl+a type --delay 80 2
sleep 0.3
step countdown
[ ${#failed[@]} -eq 0 ] || fail "as a screen reader reads it: ${failed[*]}"
echo "PASS"
