#!/usr/bin/env bash
# Two monitors of different scale, as KDE Plasma gives Qt programs on X11 (QT_SCREEN_SCALE_FACTORS):
# the left, primary, one at 1, the right one at 1.5. The window dragged onto the right monitor
# takes its size and even LED dots there, and its 96-dpi size again back on the left.
# Usage: mixed_scales_e2e.sh VANTICK LEDCHECK ARTIFACT_DIR
. "$(dirname "$0")/lib.sh"
vantick=$1 ledcheck=$2 artifacts=$3
mkdir -p "$artifacts"

start_desktop 3840x1080
# Xvfb forgets monitors when its last client leaves: openbox stays connected meanwhile.
xrandr --setmonitor '*left' 1920/508x1080/286+0+0 none || fail "xrandr refused the left monitor"
xrandr --setmonitor right 1920/508x1080/286+1920+0 none || fail "xrandr refused the right one"
export QT_SCREEN_SCALE_FACTORS="left=1;right=1.5"

home=$(mktemp -d)
start_vantick "$vantick" "$home"
sleep 1
read_readouts "$ledcheck" "$artifacts/vantick-mixed-left.png" 1
menu=$MENU
expect_window_size 380 $((menu + 250)) "on the left monitor"
# A window's scale follows the monitor its middle is on; Qt rounds halves up.
for place in "2500 300 1.5 570 $(((3 * (menu + 250) + 1) / 2)) right" "300 300 1 380 $((menu + 250)) left-again"; do
    read -r x y scale width height name <<<"$place"
    xdotool windowmove "$WID" "$x" "$y"
    expect_window_size "$width" "$height" "dragged to $x,$y"
    sleep 0.5
    read_readouts "$ledcheck" "$artifacts/vantick-mixed-$name.png" "$scale"
    echo "at $x,$y: window ${width}x$height, menu bar $MENU, clock $TIME, timer $TIMER"
done

end_vantick
echo "PASS"
