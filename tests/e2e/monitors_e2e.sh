#!/usr/bin/env bash
# Two monitors side by side with the primary on the right, as RandR monitors of one X screen:
# a window on the primary keeps its place from one run to the next, and one on the left
# monitor, stored there or dragged there, is pulled onto the primary.
# Usage: monitors_e2e.sh VANTICK
. "$(dirname "$0")/lib.sh"
vantick=$1

start_desktop 3840x1080
# Xvfb forgets monitors when its last client leaves: openbox stays connected meanwhile.
xrandr --setmonitor left 1920/508x1080/286+0+0 none || fail "xrandr refused the left monitor"
xrandr --setmonitor '*right' 1920/508x1080/286+1920+0 none || fail "xrandr refused the right one"
[[ "$(xrandr --listmonitors)" == *"*right 1920/508x1080/286+1920+0"* ]] ||
    fail "the primary is not on the right: $(xrandr --listmonitors)"

# stored: top,left before the run; shown: where the frame comes up (left,top)
# moved: where it is dragged (left,top), or -; written: top,left after Exit
while read -r -u 3 stored shown moved written; do
    echo "== stored $stored, moved $moved"
    home=$(mktemp -d)
    ini="$home/.config/vantick/vantick.ini"
    mkdir -p "$(dirname "$ini")"
    printf '[Vantick]\nhour=1\nquarter=0\nalarm=1\ncontinue=0\ntop=%s\nleft=%s\n' \
        "${stored%,*}" "${stored#*,}" >"$ini"
    start_vantick "$vantick" "$home"
    expect_frame_at "$shown" "stored $stored"
    if [ "$moved" != - ]; then
        xdotool windowmove "$WID" "${moved%,*}" "${moved#*,}"
        expect_frame_at "$moved" "moved"
        sleep 0.3  # for the program to hear of it
    fi
    exit_by_menu ""
    wait_for_exit "$APP_PID"
    status=$?
    APP_PID=""
    [ "$status" -eq 0 ] || fail "exit status $status"
    got="$(sed -n 's/^top=//p' "$ini"),$(sed -n 's/^left=//p' "$ini")"
    [ "$got" = "$written" ] || fail "stored $stored, moved $moved: wrote top,left $got, not $written"
done 3<<'EOF'
100,2500  2500,100   -        100,2500
900,3700  3454,786   -        786,3454
100,300   1920,100   -        100,1920
50,2000   2000,50    300,200  200,1920
EOF
echo "PASS"
