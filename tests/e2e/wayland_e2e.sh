#!/usr/bin/env bash
# The real program on a Wayland compositor (weston, headless): it draws its clock, ends on
# SIGTERM with status 0, and writes back the stored window position it can neither set nor
# read there, with the options as they were.
# Usage: wayland_e2e.sh VANTICK LEDCHECK ARTIFACT_DIR
. "$(dirname "$0")/lib.sh"
vantick=$1 ledcheck=$2 artifacts=$3
mkdir -p "$artifacts"
unset DISPLAY  # no way back to X11

work=$(mktemp -d)
stop_compositor() {
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
    [ -n "${WESTON_PID:-}" ] && kill "$WESTON_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
    return 0
}
trap stop_compositor EXIT

# The compositor's socket lives in a runtime folder of the test's own.
export XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=vantick-e2e
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# --debug: weston-screenshooter is refused without it.
need weston weston
weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 --width=1024 \
    --height=768 --socket="$WAYLAND_DISPLAY" --debug >"$work/weston.log" 2>&1 &
WESTON_PID=$!
for _ in $(seq 300); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    kill -0 "$WESTON_PID" 2>/dev/null || break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log" >&2; fail "weston did not start"; }

home="$work/home"
ini="$home/.config/vantick/vantick.ini"
mkdir -p "$(dirname "$ini")"
stored=$'[Vantick]\nhour=0\nquarter=0\nalarm=1\ncontinue=1\ntop=321\nleft=1500\n'
printf '%s' "$stored" >"$ini"
(cd "$home" && HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=wayland \
    exec "$vantick") >"$work/out.log" 2>&1 &
APP_PID=$!
APP_LOG="$work/out.log"

# The compositor places the window: the clock is looked for on the whole output.
shots="$work/shots"
mkdir -p "$shots"
found=""
for _ in $(seq 60); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended at start"
    rm -f "$shots"/*.png
    before=$(date +%s)
    (cd "$shots" && weston-screenshooter) >/dev/null 2>&1
    after=$(date +%s)
    shot=$(ls "$shots"/*.png 2>/dev/null | head -n1)
    if [ -n "$shot" ] && found=$("$ledcheck" "$shot" find 2>/dev/null); then
        cp "$shot" "$artifacts/vantick-wayland.png"
        break
    fi
    sleep 0.5
done
[ -n "$found" ] || fail "no clock on the compositor's output"
read -r clock cx cy <<<"$found"
echo "clock shows $clock, client area at $cx,$cy"
clock_shows_between "$clock" "$before" "$after"

end_vantick
[ "$(cat "$ini")" = "${stored%$'\n'}" ] || fail "wrote $(cat -A "$ini"), expected what was stored"
echo "PASS"
