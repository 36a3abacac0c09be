#!/usr/bin/env bash
# A logout, a shutdown or Ctrl+C ends the program as its close box does: status 0 and the
# settings written, also while a box is open.
# Usage: signals_e2e.sh VANTICK
. "$(dirname "$0")/lib.sh"
vantick=$1

# The fresh program's settings: the defaults and its first place.
expected=$'[Vantick]\nhour=1\nquarter=0\nalarm=1\ncontinue=0\ntop=100\nleft=220\n'

# Count-down mode with 150 hours typed: the range message, answered. Like the main window's
# first title, the message's is the program's name.
hours_out_of_range() {
    local wx wy wh box others
    read -r wx wy _ wh < <(window_geometry "$WID")
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
    xdotool mousemove --sync $((wx + 53)) $((wy + wh - 250 + 162)) click 1  # count down
    sleep 0.2
    xdotool mousemove --sync $((wx + 186)) $((wy + wh - 250 + 109)) click 1  # hours
    xdotool key ctrl+a type --delay 80 150
    box=$(find_window '^Vantick$' "$WID") || fail "$1: no range message for 150 hours"
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    xdotool key Return
    for _ in $(seq 50); do
        others=$(xdotool search --onlyvisible --name '^Vantick$' | grep -vx "$WID")
        [ -z "$others" ] && return 0
        sleep 0.1
    done
    fail "$1: the range message stayed open"
}

# Opens a window from the menu: BOX is quit ("Quit Program?"), about, or range (Exit with
# 150 hours typed: the range message that comes before "Quit Program?").
open_box() {
    local menu=p item=e title='^Exit$' except=""
    [ "$1" = about ] && { menu=h item=a title='^About$'; }
    [ "$1" = range ] && { hours_out_of_range "$2"; title='^Vantick$' except=$WID; }
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
    xdotool key "alt+$menu"
    sleep 0.4
    xdotool key "$item"
    find_window "$title" "$except" >/dev/null || fail "$2: no $1 window"
}

start_desktop

# signal: sent count times; box: what is open when it comes (none, quit, about or range)
while read -r -u 3 signal count box; do
    row="$signal x$count, $box open"
    echo "== $row"
    home=$(mktemp -d)
    ini="$home/.config/vantick/vantick.ini"
    start_vantick "$vantick" "$home"
    [ "$box" = none ] || open_box "$box" "$row"
    [ -e "$ini" ] && fail "$row: the file was written before the signal"
    for _ in $(seq "$count"); do kill -s "$signal" "$APP_PID"; done
    wait_for_exit "$APP_PID" "$row"
    status=$?
    APP_PID=""
    [ "$status" -eq 0 ] || fail "$row: exit status $status"
    [ -e "$ini" ] || fail "$row: no settings written"
    printf '%s' "$expected" >"$home/expected"
    cmp -s "$ini" "$home/expected" ||
        fail "$row: wrote $(cat -A "$ini"), expected $(cat -A "$home/expected")"
done 3<<'EOF2'
TERM 1 none
INT  1 none
HUP  1 none
TERM 1 quit
HUP  1 quit
TERM 2 quit
INT  2 quit
INT  1 about
TERM 1 range
EOF2
echo "PASS"
