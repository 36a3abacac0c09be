#!/usr/bin/env bash
# The real program run twice on one settings folder: the sound options and the window's place
# that one run ends with are where the next starts, whichever way it ends, and the rest of the
# file stays as the user wrote it.
# Usage: settings_e2e.sh VANTICK
. "$(dirname "$0")/lib.sh"
vantick=$1

# Lines of the user's own, with CR LF ends, that every write must leave as they are.
OTHER=$'[Other]\r\nkey=value\r\n; a comment\r\n\r\n'
# The section from: hour quarter alarm continue top left.
section() {
    printf '[Vantick]\r\nhour=%s\r\nquarter=%s\r\nalarm=%s\r\ncontinue=%s\r\ntop=%s\r\nleft=%s\r\n' "$@"
}

# Ends the program the row's way and expects status 0.
end_by() {
    if [ "$1" = exit ]; then
        exit_by_menu ""
    else
        xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
        xdotool key alt+F4  # openbox closes as its close box does: WM_DELETE_WINDOW
    fi
    local status
    wait_for_exit "$APP_PID"
    status=$?
    APP_PID=""
    [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

start_desktop

# way: exit (menu, answered Yes) or close (the window manager's close)
# stored: the section's six values before the first run, or - for none
# shown: where the first run's frame comes up (left,top); moved: where it is dragged, or -
# written: the six values the first run leaves
while read -r -u 3 way stored shown moved written; do
    echo "== $way, stored $stored"
    home=$(mktemp -d)
    mkdir -p "$home/.config/vantick"
    ini="$home/.config/vantick/vantick.ini"
    {
        printf '%s' "$OTHER"
        # shellcheck disable=SC2046
        [ "$stored" = - ] || section $(tr , ' ' <<<"$stored")
    } >"$ini"
    cp "$ini" "$home/before"

    start_vantick "$vantick" "$home"
    expect_frame_at "$shown" "the first run"
    click_alarm_box  # unticks it
    sleep 0.3
    if [ "$moved" != - ]; then
        xdotool windowmove "$WID" "${moved%,*}" "${moved#*,}"
        expect_frame_at "$moved" "moved"
        sleep 0.3  # for the program to hear of it
    fi
    cmp -s "$ini" "$home/before" || fail "the file changed while the program ran"
    end_by "$way"

    # shellcheck disable=SC2046
    { printf '%s' "$OTHER"; section $(tr , ' ' <<<"$written"); } >"$home/expected"
    cmp "$ini" "$home/expected" >&2 ||
        fail "$way wrote $(cat -A "$ini"), expected $(cat -A "$home/expected")"

    # Nothing changed in the second run: it writes back what it loaded, not the defaults.
    start_vantick "$vantick" "$home"
    IFS=, read -r _ _ _ _ top left <<<"$written"
    expect_frame_at "$left,$top" "the second run"
    end_by "$way"
    cmp "$ini" "$home/expected" >&2 || fail "the second run wrote $(cat -A "$ini")"
done 3<<'EOF'
exit  -                 220,100  300,200  1,0,0,0,200,300
close 0,1,1,0,40,500    500,40   300,200  0,1,0,0,200,300
exit  1,0,1,0,5000,100  100,474  -        1,0,0,0,474,100
EOF
echo "PASS"
