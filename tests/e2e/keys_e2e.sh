#!/usr/bin/env bash
# The real program from the keyboard alone: Escape leaves the menu bar for the control that had
# the keys, a dialog closed gives them back to it, and Tab reaches the sound boxes.
# Usage: keys_e2e.sh VANTICK
. "$(dirname "$0")/lib.sh"
vantick=$1

title_matches() { [[ "$(xdotool getwindowname "$WID")" =~ $1 ]]; }
main_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$WID" ]; }
closed() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# Waits for the title to match PATTERN; fails naming the case WHAT.
expect_title() {
    eventually title_matches "$1" || fail "$2: the title is '$(xdotool getwindowname "$WID")'"
}
# Fails when a window of the program other than the main one is mapped: an open menu.
expect_no_menu() {
    local other
    other=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -vx "$WID" | head -n1)
    [ -z "$other" ] || fail "$1: a menu is open ($(xwininfo -id "$other" | sed -n 's/^xwininfo: //p'))"
}
# Opens the window titled TITLE with KEYS and closes it with the key ANSWER; once the window
# manager has made the main window active again, Space: the title must match PATTERN after
# it, with no menu open.
open_answer_space() {
    local title=$1 answer=$2 pattern=$3 win
    shift 3
    xdotool key --delay 200 "$@"
    win=$(find_window "^$title\$" "$WID") || fail "$* opened no $title"
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    xdotool key "$answer"
    eventually closed "$title" || fail "$answer left $title open"
    eventually main_is_active || fail "$*, $answer: the main window is not active again"
    xdotool key space
    expect_title "$pattern" "$*, $answer, Space"
    expect_no_menu "$*, $answer, Space"
}
RUNNING='^00:00:0[1-9] - Vantick$' STOPPED='^00:00:00 - Vantick$'

start_desktop
home=$(mktemp -d)
start_vantick "$vantick" "$home"
xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
expect_title "$STOPPED" "at the start"

# Alt highlights the bar, Escape leaves it, the second Escape is the window's (it ignores it):
# Space is START's.
xdotool key --delay 200 alt Escape Escape space
expect_title "$RUNNING" "Alt, Escape, Escape, Space"
expect_no_menu "Alt, Escape, Escape, Space"

# However the box or dialog opened, closing it gives the keys back to START, which Space
# starts and stops: F1 from START, F1 while the bar has the keys, Help > Introduction, and
# Program > Exit answered No.
open_answer_space Help Return "$STOPPED" F1
open_answer_space Help Return "$RUNNING" alt F1
open_answer_space Help Return "$STOPPED" alt+h i
open_answer_space Exit n "$RUNNING" alt+p e
xdotool key space
expect_title "$STOPPED" "the last stop"

# From START, Tab goes PAUSE, count down, count up (the edits are disabled in count-up mode),
# hour, quarter.
xdotool key --delay 150 Tab Tab Tab Tab Tab space
sleep 0.5

# A countdown that ends while the bar has the keys: once "Time is up!" is answered, Space is
# START's again, which counts the two seconds down once more.
start_countdown 2
xdotool key alt
box=$(find_window '^Message$' "$WID") || fail "no Time is up! message"
answer_time_is_up "$box"
eventually main_is_active || fail "Time is up!: the main window is not active again"
xdotool key space
sleep 0.5
expect_no_menu "Time is up!, Space"
box=$(find_window '^Message$' "$WID") || fail "Space after Time is up! started no countdown"
answer_time_is_up "$box"
end_vantick "after the countdown"
ini="$home/.config/vantick/vantick.ini"
grep -qx quarter=1 "$ini" || fail "Space did not tick quarter: $(cat -A "$ini")"
grep -qx hour=1 "$ini" || fail "hour changed: $(cat -A "$ini")"
echo "PASS"
