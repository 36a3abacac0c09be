#!/usr/bin/env bash
# The desktop's scale changed while the program runs, as GNOME and Xfce change it on X11: an
# XSETTINGS manager (xsettingsd) publishes Xft/DPI 96, then 144, 120 and 96 again. At each the
# window, its size hints and its menu bar are their 96-dpi sizes times dpi / 96, every LED dot
# keeps one shape, the clock ticks in its own frame, and a click on START, where it is drawn,
# starts the timer and touches no other control.
# Usage: scale_change_e2e.sh VANTICK LEDCHECK ARTIFACT_DIR
. "$(dirname "$0")/lib.sh"
vantick=$1 ledcheck=$2 artifacts=$3
mkdir -p "$artifacts"
need xsettingsd xsettingsd

# Logical pixels in device pixels at DPI: Qt multiplies by DPI/96 and rounds halves up (qRound).
device() { echo $((($1 * $2 + 48) / 96)); }

start_desktop 1024x768
settings=$(mktemp)
xsettings_log=$(mktemp)
# Publishes Xft/DPI as DPI; the first call starts the manager, later ones make it read again.
set_dpi() {
    echo "Xft/DPI $(($1 * 1024))" >"$settings"
    if [ -n "${XSETTINGS_PID:-}" ]; then
        kill -HUP "$XSETTINGS_PID"
        return
    fi
    xsettingsd -c "$settings" >"$xsettings_log" 2>&1 &
    XSETTINGS_PID=$!
    OTHER_PIDS+=("$XSETTINGS_PID")
    for _ in $(seq 100); do
        grep -q "Took ownership of selection _XSETTINGS_S0" "$xsettings_log" && return
        sleep 0.1
    done
    fail "xsettingsd did not take the settings selection: $(cat "$xsettings_log")"
}

set_dpi 96
home=$(mktemp -d)
start_vantick "$vantick" "$home"
sleep 1
read_readouts "$ledcheck" "$artifacts/vantick-scale-change-96-first.png" 1
menu96=$MENU
read -r _ _ w h < <(window_geometry "$WID")
[ "$w" -eq 380 ] && [ "$h" -eq $((menu96 + 250)) ] || fail "at 96 dpi the window is ${w}x$h"
[ "$TIMER" = 00:00:00 ] || fail "the timer reads $TIMER at start"

for dpi in 144 120 96; do
    scale=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
    set_dpi "$dpi"
    width=$(device 380 "$dpi") height=$(device $((menu96 + 250)) "$dpi")
    expect_window_size "$width" "$height" "$dpi dpi"
    hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
    [[ "$hints" == *"minimum size: $width by $height"* && "$hints" == *"maximum size: $width by $height"* ]] ||
        fail "$dpi dpi: the size hints are not ${width}x$height: $hints"
    sleep 0.5
    read_readouts "$ledcheck" "$artifacts/vantick-scale-change-$dpi.png" "$scale"
    [ "$MENU" -eq "$(device "$menu96" "$dpi")" ] ||
        fail "$dpi dpi: menu bar $MENU, not $menu96 scaled: $(device "$menu96" "$dpi")"
    # The clock goes on in its frame.
    sleep 1.2
    first=$TIME
    read_readouts "$ledcheck" "$artifacts/vantick-scale-change-$dpi.png" "$scale"
    [ "$TIME" != "$first" ] || fail "$dpi dpi: the clock stands at $TIME"
    echo "$dpi dpi: window ${width}x$height, menu bar $MENU, clock $TIME, timer $TIMER"
    stopped=$TIMER

    # START where it is drawn: client (315, 115) in logical pixels; then again, as STOP.
    read -r x y _ < <(window_geometry "$WID")
    start_x=$(awk -v x="$x" -v s="$scale" 'BEGIN { print int(x + 315 * s) }')
    start_y=$(awk -v y="$y" -v m="$MENU" -v s="$scale" 'BEGIN { print int(y + m + 115 * s) }')
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
    xdotool mousemove --sync "$start_x" "$start_y" click 1
    sleep 1.5
    read_readouts "$ledcheck" "$artifacts/vantick-scale-change-$dpi-running.png" "$scale"
    [ "$TIMER" != "$stopped" ] || fail "$dpi dpi: a click on START left the timer at $TIMER"
    echo "$dpi dpi: after START the timer went from $stopped to $TIMER"
    xdotool click 1  # the pointer is still there: --sync would wait for a move
    sleep 0.5
done

end_vantick
ini="$home/.config/vantick/vantick.ini"
# The clicks touched no box: the sound options are the defaults.
for pair in hour=1 quarter=0 alarm=1 continue=0; do
    grep -qx "$pair" "$ini" || fail "the settings file does not keep $pair: $(tr '\n' ' ' <"$ini")"
done
echo "PASS"
