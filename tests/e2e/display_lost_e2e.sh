#!/usr/bin/env bash
# The display goes away under the running program (a logout): it says so on one line, ends
# with a non-zero status, and its settings are written as at any other end. Under X a modal
# dialog is open at the time, and the window's last place is stored; under Wayland, where Qt
# hears of the loss on a thread of its own, the options are. Qt's messages are switched off,
# as users quiet Qt programs: the loss is caught where Qt ends the program, not by its words.
# Usage: display_lost_e2e.sh VANTICK
. "$(dirname "$0")/lib.sh"
vantick=$1
export QT_LOGGING_RULES='*=false'

homes=$(mktemp -d)
cleanup() {
    stop_desktop
    [ -n "${WESTON_PID:-}" ] && kill "$WESTON_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$homes"
}
trap cleanup EXIT

# A settings file of the user's, with the program's section from its arguments' lines.
settings() {
    local ini=$1/.config/vantick/vantick.ini
    mkdir -p "$(dirname "$ini")"
    { printf '; mine\n[Vantick]\n'; printf '%s\n' "${@:2}"; printf '[Other]\nk=v\n'; } >"$ini"
    echo "$ini"
}

# Waits for the program's end once its display is gone; it must say why and fail.
expect_lost_display_end() {
    local status
    wait_for_exit "$APP_PID" "$1: the display gone"
    status=$?
    APP_PID=""
    [ "$status" -ne 0 ] || fail "$1: exit status 0 without a display"
    [ "$status" -lt 128 ] || fail "$1: ended by signal $((status - 128))"
    grep -q '^vantick: lost the connection to the display (.*)\.$' "$APP_LOG" ||
        fail "$1: no clear line on stderr"
}

echo "== X"
start_desktop
home=$(mktemp -d -p "$homes")
ini=$(settings "$home" hour=1 quarter=0 alarm=1 continue=0 top=40 left=500)
cp "$ini" "$home/before"
start_vantick "$vantick" "$home"
expect_frame_at 500,40 "the start"
click_alarm_box  # unticks it
xdotool windowmove "$WID" 300 200
expect_frame_at 300,200 "moved"
# The program takes its input in order: once F1's Introduction is up, the click and the move
# have been taken too.
xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
xdotool key F1
find_window '^Help$' "$WID" >/dev/null || fail "F1 opened no Introduction"
cmp -s "$ini" "$home/before" || fail "the file changed while the program ran"
kill "$XVFB_PID"
unset DISPLAY
expect_lost_display_end X
settings "$home/expected" hour=1 quarter=0 alarm=0 continue=0 top=200 left=300 >/dev/null
cmp -s "$ini" "$home/expected/.config/vantick/vantick.ini" ||
    fail "X: wrote $(cat -A "$ini")"

echo "== Wayland"
runtime=$(mktemp -d -p "$homes")
chmod 700 "$runtime"
need weston weston
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-e2e \
    --idle-time=0 >"$runtime/weston.log" 2>&1 &
WESTON_PID=$!
for _ in $(seq 300); do
    [ -S "$runtime/wayland-e2e" ] && break
    sleep 0.1
done
[ -S "$runtime/wayland-e2e" ] || { cat "$runtime/weston.log" >&2; fail "weston did not start"; }
home=$(mktemp -d -p "$homes")
ini=$(settings "$home" alarm=0 continue=1)
(cd "$home" && HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-e2e QT_QPA_PLATFORM=wayland \
    exec "$vantick") >"$home/out.log" 2>&1 &
APP_PID=$!
APP_LOG="$home/out.log"
# The start-up cache is written once the main window has shown.
for _ in $(seq 300); do
    [ -s "$home/.cache/vantick/font-fit" ] && break
    sleep 0.1
done
[ -s "$home/.cache/vantick/font-fit" ] || fail "Wayland: no window was built"
kill "$WESTON_PID"
expect_lost_display_end Wayland
# Wayland gives no position: the one read (the first start's) is written back.
settings "$home/expected" alarm=0 continue=1 hour=1 quarter=0 top=100 left=220 >/dev/null
cmp -s "$ini" "$home/expected/.config/vantick/vantick.ini" ||
    fail "Wayland: wrote $(cat -A "$ini")"
echo "PASS"
