#!/usr/bin/env bash
# The alarm through a real sound server: a private PulseAudio with a null sink, recorded from
# the sink's monitor while a two-second countdown ends. What was recorded must be the alarm
# sound itself, not silence and not noise.
# Usage: pulse_e2e.sh VANTICK
. "$(dirname "$0")/lib.sh"
vantick=$1

pulse=$(mktemp -d)
chmod 700 "$pulse"
stop_pulse() {
    [ -n "${PULSE_PID:-}" ] && kill "$PULSE_PID" 2>/dev/null
    stop_desktop
    rm -rf "$pulse"
}
# A server of its own: no user session, no D-Bus, no cookie; the socket takes anyone.
XDG_RUNTIME_DIR="$pulse" HOME="$pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --disable-shm=yes --log-target=stderr \
    -L "module-native-protocol-unix socket=$pulse/native auth-anonymous=1" \
    -L "module-null-sink sink_name=vantick_e2e" >"$pulse/server.log" 2>&1 &
PULSE_PID=$!
trap stop_pulse EXIT
export PULSE_SERVER="unix:$pulse/native"
unset SDL_AUDIODRIVER
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { sed 's/^/  pulseaudio: /' "$pulse/server.log" >&2; fail "PulseAudio did not start"; }

start_desktop
trap stop_pulse EXIT
alarm_recorded_from "$vantick" vantick_e2e "$pulse"
echo "PASS"
