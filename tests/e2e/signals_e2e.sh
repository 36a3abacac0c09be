#!/usr/bin/env bash
# A logout, a shutdown or Ctrl+C ends the program as its close box does: status 0 and the
# settings written, also while a box is open.
# Usage: signals_e2e.sh VANTICK
set -uo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
vantick=$1

# The fresh program's settings: the defaults and its first place.
expected=$'[Vantick]\nhour=1\nquarter=0\nalarm=1\ncontinue=0\ntop=100\nleft=220\n'

# Opens a window from the menu: BOX is quit ("Quit Program?") or about.
open_box() {
    local menu=p item=e title='^Exit$'
    [ "$1" = about ] && { menu=h item=a title='^About$'; }
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
    xdotool key "alt+$menu"
    sleep 0.4
    xdotool key "$item"
    find_window "$title" >/dev/null || fail "$2: no $1 window"
}

start_desktop

# signal: sent count times; box: what is open when it comes (none, quit or about)
while read -r -u 3 signal count box; do
    row="$signal x$count, $box open"
    echo "== $row"
    home=$(mktemp -d)
    ini="$home/.config/vantick/vantick.ini"
    start_vantick "$vantick" "$home"
    [ "$box" = none ] || open_box "$box" "$row"
    [ -e "$ini" ] && fail "$row: the file was written before the signal"
    for _ in $(seq "$count"); do kill -s "$signal" "$APP_PID"; done
    wait_for_exit "$APP_PID"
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
EOF2
echo "PASS"
