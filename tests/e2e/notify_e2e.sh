#!/usr/bin/env bash
# The real program with a countdown that ends while another window is active: "Time is up!"
# sets the urgency hint and also goes to the desktop's notification server (a fake one on a session bus of the test's
# own) and is withdrawn when the box's OK is pressed. Without any session bus the box comes
# all the same and nothing is printed.
# Usage: notify_e2e.sh VANTICK FAKE_NOTIFICATION_SERVER BUS_CONFIG
. "$(dirname "$0")/lib.sh"
vantick=$1 server=$2 conf=$3

# The calls the fake server took, one a line; fails while it does not answer.
calls() {
    local reply
    reply=$(dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
        /org/freedesktop/Notifications io.github.vantick.Test.Calls 2>/dev/null) || return 1
    sed -n 's/^ *string "\(.*\)"$/\1/p' <<<"$reply"
}
wait_for_calls() {
    for _ in $(seq 300); do
        [ "$(calls | wc -l)" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# A countdown of 4 seconds, ended while xcalc is the active window (xclock takes no focus);
# sets BOX.
countdown_behind_another_window() {
    start_countdown 4
    xdotool windowactivate --sync "$OTHER" >/dev/null 2>&1 || fail "xcalc was not activated"
    BOX=$(find_window '^Message$') || fail "no Time is up! message"
}
start_desktop
start_session_bus "$conf"
"$server" &
OTHER_PIDS+=($!)
for _ in $(seq 300); do
    calls >/dev/null && break
    sleep 0.1
done
calls >/dev/null || fail "the fake notification server did not come up"
xcalc -geometry +700+400 >/dev/null 2>&1 &
OTHER_PIDS+=($!)
OTHER=$(find_window '^Calculator$') || fail "no xcalc"

start_vantick "$vantick"
countdown_behind_another_window
for _ in $(seq 50); do
    [[ "$(xprop -id "$WID" _NET_WM_STATE)" == *_NET_WM_STATE_DEMANDS_ATTENTION* ]] && break
    sleep 0.1
done
[[ "$(xprop -id "$WID" _NET_WM_STATE)" == *_NET_WM_STATE_DEMANDS_ATTENTION* ]] ||
    fail "no urgency hint: $(xprop -id "$WID" _NET_WM_STATE)"
wait_for_calls 1 || fail "no notification"
notify=$(calls)
echo "while the box is open: $notify"
[ "$notify" = 'Notify(susssasa{sv}i) "Vantick" 0 "io.github.vantick.Vantick" "Time is up!" "" [] {desktop-entry="io.github.vantick.Vantick"} 0 -> 41' ] ||
    fail "the notification: $notify"
answer_time_is_up "$BOX"
wait_for_calls 2 || fail "the notification was not withdrawn"
closed=$(calls | sed -n 2p)
echo "after OK: $closed"
[ "$closed" = "CloseNotification(u) 41" ] || fail "withdrawn as: $closed"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null

# No session bus at all, not even the user's: the same countdown, the box, and a quiet log.
unset DBUS_SESSION_BUS_ADDRESS
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
start_vantick "$vantick"
countdown_behind_another_window
answer_time_is_up "$BOX"
[ -s "$APP_LOG" ] && fail "the program printed something without a bus"
echo "PASS"
