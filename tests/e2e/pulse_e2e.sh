#!/usr/bin/env bash
# The alarm through a real sound server: a private PulseAudio with a null sink, recorded from
# the sink's monitor while a two-second countdown ends. What was recorded must be the alarm
# sound itself, not silence and not noise.
# Usage: pulse_e2e.sh VANTICK
set -uo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
vantick=$1
alarm="$(dirname "$vantick")/alarm.WAV"
[ -f "$alarm" ] || fail "no alarm.WAV beside $vantick"

pulse=$(mktemp -d)
chmod 700 "$pulse"
stop_pulse() {
    [ -n "${REC_PID:-}" ] && kill "$REC_PID" 2>/dev/null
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
parec -d vantick_e2e.monitor --raw --format=s16le --rate=44100 --channels=1 \
    >"$pulse/recorded.raw" 2>"$pulse/parec.log" &
REC_PID=$!
start_vantick "$vantick"
read -r wx wy _ wh < <(window_geometry "$WID")
cx=$wx cy=$((wy + wh - 250))
click() {
    xdotool mousemove --sync $((cx + $1)) $((cy + $2)) click 1
    sleep 0.2
}
xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
click 53 162  # count down
click 186 161 # seconds
xdotool key ctrl+a
xdotool type --delay 80 2
sleep 0.3
click 315 115 # START
box=$(find_window '^Message$') || fail "no Time is up! message"
# The alarm lasts a second; it plays once ("continuous" is off).
sleep 2
kill "$REC_PID"
wait "$REC_PID" 2>/dev/null
REC_PID=
[ -s "$pulse/recorded.raw" ] || { cat "$pulse/parec.log" >&2; fail "nothing was recorded"; }

# The recording, aligned on its first loud sample, must follow the alarm's own waveform.
python3 - "$alarm" "$pulse/recorded.raw" <<'PY' || fail "the sound server did not play the alarm"
import array, sys, wave
w = wave.open(sys.argv[1])
assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == 44100
ref = array.array('h', w.readframes(w.getnframes()))
rec = array.array('h', open(sys.argv[2], 'rb').read())
peak = max(abs(s) for s in rec) if rec else 0
print(f"recorded {len(rec) / 44100:.2f} s, peak {peak}")
if peak < 1000:
    sys.exit("only silence was recorded")
def onset(x):
    limit = max(abs(s) for s in x) / 4
    return next(i for i, s in enumerate(x) if abs(s) > limit)
a, b = onset(ref), onset(rec)
n = min(len(ref) - a, len(rec) - b, 30000)
def corr(lag):
    r, s = ref[a:a + n], rec[b + lag:b + lag + n]
    if len(s) < n:
        return 0.0
    dot = sum(x * y for x, y in zip(r, s))
    norm = (sum(x * x for x in r) * sum(y * y for y in s)) ** 0.5
    return dot / norm if norm else 0.0
best = max(corr(lag) for lag in range(-8, 9))
print(f"correlation with alarm.WAV over {n / 44100:.2f} s: {best:.3f}")
if best < 0.9:
    sys.exit("the recording is not the alarm")
PY
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
