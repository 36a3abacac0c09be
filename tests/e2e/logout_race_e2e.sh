#!/usr/bin/env bash
# A logout under Wayland: the session sends SIGTERM and its compositor ends a few milliseconds
# later, while the program is on its way out. Raced over and over, the program must never die
# by a signal, and its settings must be written every time.
# Usage: logout_race_e2e.sh VANTICK [RACES [SECONDS]]
. "$(dirname "$0")/lib.sh"
vantick=$1 races=${2:-60} budget=${3:-240}
unset DISPLAY

work=$(mktemp -d)
cleanup() {
    [ -n "${APP_PID:-}" ] && kill -KILL "$APP_PID" 2>/dev/null
    [ -n "${WESTON_PID:-}" ] && kill -KILL "$WESTON_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
    return 0
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=logout-race QT_QPA_PLATFORM=wayland
mkdir -m 0700 "$XDG_RUNTIME_DIR"
stored=$'[Vantick]\nhour=0\nquarter=1\nalarm=0\ncontinue=1\ntop=100\nleft=220'

need weston weston
start_weston() {
    weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 \
        --socket="$WAYLAND_DISPLAY" >"$work/weston.log" 2>&1 &
    WESTON_PID=$!
    for _ in $(seq 300); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && return 0
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.05
    done
    cat "$work/weston.log" >&2
    fail "weston did not start"
}

deadline=$((SECONDS + budget))
done_races=0
for race in $(seq "$races"); do
    [ "$SECONDS" -lt "$deadline" ] || break
    start_weston
    home="$work/home$race"
    mkdir -p "$home/.config/vantick"
    printf '%s\n' "$stored" >"$home/.config/vantick/vantick.ini"
    (cd "$home" && HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        exec "$vantick") >"$home/out.log" 2>&1 &
    APP_PID=$!
    APP_LOG="$home/out.log"
    # The font-fit cache is written once the main window has shown.
    for _ in $(seq 300); do
        [ -s "$home/.cache/vantick/font-fit" ] && break
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.05
    done
    [ -s "$home/.cache/vantick/font-fit" ] || fail "race $race: no window was built"
    delay=$(((race - 1) % 10))
    kill -TERM "$APP_PID"
    sleep "0.00$delay"
    kill -TERM "$WESTON_PID"
    wait_for_exit "$APP_PID" "race $race"
    status=$?
    APP_PID=""
    wait "$WESTON_PID" 2>/dev/null
    WESTON_PID=""
    [ "$status" -lt 128 ] || fail "race $race (compositor ended ${delay} ms after SIGTERM): died by signal $((status - 128))"
    [ "$(cat "$home/.config/vantick/vantick.ini")" = "$stored" ] ||
        fail "race $race: settings written as $(cat -A "$home/.config/vantick/vantick.ini")"
    rm -rf "$home"
    done_races=$race
done
[ "$done_races" -ge 10 ] || fail "only $done_races races in ${budget} s"
echo "PASS: $done_races logout races, no crash, settings written each time"
