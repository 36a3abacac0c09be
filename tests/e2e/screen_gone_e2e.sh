#!/usr/bin/env bash
# A monitor removed under the window, as undocking a laptop does: two RandR monitors of one
# 3840 x 1080 X screen, the primary on the left, the window dragged onto the right one; two
# more plugged in and one of them unplugged move nothing; then the right one and the third go
# and the screen shrinks to 1920 x 1080. The window comes wholly onto the
# primary, with the window manager and without one.
# Usage: screen_gone_e2e.sh VANTICK
. "$(dirname "$0")/lib.sh"
vantick=$1

start_desktop 3840x1080
dock() {
    xrandr --delmonitor left >/dev/null 2>&1
    xrandr --fb 3840x1080 >/dev/null 2>&1
    [[ "$(xdpyinfo)" == *"dimensions:    3840x1080 pixels"* ]] || fail "the screen did not grow"
    # Xvfb forgets monitors when its last client leaves: the window manager, then Vantick,
    # stay connected meanwhile.
    xrandr --setmonitor '*left' 1920/508x1080/286+0+0 none || fail "xrandr refused the left monitor"
    xrandr --setmonitor right 1920/508x1080/286+1920+0 none || fail "xrandr refused the right one"
}
undock() {
    xrandr --delmonitor right || fail "xrandr kept the right monitor"
    xrandr --delmonitor third >/dev/null 2>&1
    # xrandr complains of Xvfb's one output, which stays as large, and shrinks the screen.
    xrandr --fb 1920x1080 >/dev/null 2>&1
    [[ "$(xdpyinfo)" == *"dimensions:    1920x1080 pixels"* ]] || fail "the screen did not shrink"
}
# Waits for the window's frame to lie wholly inside the left monitor; prints its place.
expect_on_left_monitor() {
    local x y w h fl fr ft fb
    for _ in $(seq 50); do
        read -r x y w h < <(window_geometry "$WID")
        read -r fl fr ft fb < <(frame_extents "$WID" 2>/dev/null || echo 0 0 0 0)
        [[ "$fl" =~ ^[0-9]+$ ]] || fl=0 fr=0 ft=0 fb=0
        if [ $((x - fl)) -ge 0 ] && [ $((x + w + fr)) -le 1920 ] && [ $((y - ft)) -ge 0 ] &&
            [ $((y + h + fb)) -le 1080 ]; then
            echo "$((x - fl)),$((y - ft)) $((w + fl + fr))x$((h + ft + fb))"
            return 0
        fi
        sleep 0.1
    done
    fail "$1: the window is at $x,$y ${w}x$h (frame $fl $fr $ft $fb), not wholly on the left monitor"
}

dock
home=$(mktemp -d)
start_vantick "$vantick" "$home"
xdotool windowmove "$WID" 2500 300
expect_frame_at 2500,300 "dragged onto the right monitor"
# Monitors plugged in beside it, and one of them unplugged again, leave it where it is.
xrandr --fb 7680x1080 >/dev/null 2>&1
xrandr --setmonitor third 1920/508x1080/286+3840+0 none || fail "xrandr refused a third monitor"
xrandr --setmonitor fourth 1920/508x1080/286+5760+0 none || fail "xrandr refused a fourth monitor"
sleep 0.5
xrandr --delmonitor fourth || fail "xrandr kept the fourth monitor"
sleep 0.5
expect_frame_at 2500,300 "monitors plugged in and one of them unplugged"
undock
placed=$(expect_on_left_monitor "with openbox")
echo "with openbox: the frame is at $placed"
# Pulled in only as far as the screen's edge: its top stays where it was.
[[ "$placed" =~ ^([0-9]+),300\ ([0-9]+)x ]] && [ $((BASH_REMATCH[1] + BASH_REMATCH[2])) -eq 1920 ] ||
    fail "with openbox: the frame is at $placed, not at the screen's right edge at top 300"

# No window manager: only the program can bring its window back.
kill "$WM_PID"
wait "$WM_PID" 2>/dev/null
WM_PID=""
sleep 0.5
dock
xdotool windowmove "$WID" 2500 300
for _ in $(seq 50); do
    read -r x _ < <(window_geometry "$WID")
    [ "$x" -ge 2500 ] && break
    sleep 0.1
done
[ "$x" -ge 2500 ] || fail "without a window manager the window did not move to 2500: at $x"
sleep 0.3
undock
placed=$(expect_on_left_monitor "without a window manager")
echo "without a window manager: the window is at $placed"

end_vantick
echo "PASS"
