#!/usr/bin/env bash
# The real program at the desktop's scale factor, as X11 desktops give it (Xft.dpi): the main
# window, its menu bar and the Help menu's dialogs all grow by the same factor, the client area
# stays 380 x 250 logical pixels, every LED dot keeps one shape, and the font fitted to the
# template stays what it is at 96 dpi. Screenshots of the dialogs at 144 dpi are kept.
# Usage: scale_e2e.sh VANTICK LEDCHECK ARTIFACT_DIR
. "$(dirname "$0")/lib.sh"
vantick=$1 ledcheck=$2 artifacts=$3
mkdir -p "$artifacts"

# Logical pixels in device pixels at DPI: Qt multiplies by DPI/96 and rounds halves up (qRound).
device() { echo $((($1 * $2 + 48) / 96)); }

# The resources would go with the server's last client without -noreset.
start_desktop 1024x768 -noreset

# Opens a dialog of the Help menu by its mnemonic; prints "WIDTH HEIGHT" of its client area and
# keeps a screenshot at SHOT when given.
help_dialog_size() {
    local key=$1 title=$2 shot=${3:-} box w h
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
    xdotool key alt+h
    sleep 0.4
    xdotool key "$key"
    box=$(find_window "^$title\$" "$WID") || fail "Help, $title: no window"
    sleep 0.5
    read -r _ _ w h < <(window_geometry "$box")
    [ -n "$shot" ] && { import -window root "$shot" || fail "no screenshot of $title"; }
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    xdotool key Escape
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || break
        sleep 0.1
    done
    echo "$w $h"
}

# 96 dpi first: its logical sizes are what the other factors scale.
for dpi in 96 120 144; do
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    [[ "$(xrdb -query)" == *"Xft.dpi:"*"$dpi"* ]] || fail "xrdb kept no Xft.dpi $dpi"
    scale=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
    home=$(mktemp -d)
    start_vantick "$vantick" "$home"
    sleep 1.2
    read -r _ _ w h < <(window_geometry "$WID")
    read_readouts "$ledcheck" "$artifacts/vantick-scale-$dpi.png" "$scale"
    menu=$MENU
    echo "$dpi dpi: window ${w}x$h, menu bar $menu, client area ${w}x$((h - menu)), clock $TIME"
    [ "$TIMER" = 00:00:00 ] || fail "$dpi dpi: timer reads $TIMER"
    about=$(help_dialog_size a About "$([ "$dpi" = 144 ] && echo "$artifacts/vantick-about-144.png")")
    help=$(help_dialog_size i Help "$([ "$dpi" = 144 ] && echo "$artifacts/vantick-help-144.png")")
    echo "$dpi dpi: About ${about/ /x}, Help ${help/ /x}"
    fit=$(cat "$home/.cache/vantick/font-fit" 2>/dev/null)
    if [ "$dpi" = 96 ]; then
        [ "$w" -eq 380 ] && [ "$((h - menu))" -eq 250 ] || fail "client area ${w}x$((h - menu)) at 96 dpi"
        menu96=$menu about96=$about help96=$help fit96=$fit
        [ -n "$fit96" ] || fail "no font fit kept at 96 dpi"
    else
        [ "$w" -eq "$(device 380 "$dpi")" ] || fail "$dpi dpi: width $w, not $(device 380 "$dpi")"
        [ "$menu" -eq "$(device "$menu96" "$dpi")" ] ||
            fail "$dpi dpi: menu bar $menu, not $menu96 scaled: $(device "$menu96" "$dpi")"
        [ "$h" -eq "$(device $((menu96 + 250)) "$dpi")" ] ||
            fail "$dpi dpi: height $h, not $((menu96 + 250)) scaled: $(device $((menu96 + 250)) "$dpi")"
        for pair in "About:$about:$about96" "Help:$help:$help96"; do
            IFS=: read -r name got at96 <<<"$pair"
            read -r w96 h96 <<<"$at96"
            [ "$got" = "$(device "$w96" "$dpi") $(device "$h96" "$dpi")" ] ||
                fail "$dpi dpi: $name is ${got/ /x}, not ${w96}x$h96 scaled"
        done
        # The same size and the same measurements of every text: what fits at 96 dpi fits here.
        [ "$fit" = "$fit96" ] || fail "$dpi dpi: font fit '$fit', at 96 dpi '$fit96'"
    fi
    end_vantick "$dpi dpi"
    rm -rf "$home"
done
echo "PASS"
