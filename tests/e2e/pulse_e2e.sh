#!/usr/bin/env bash
# The alarm through a real sound server: a private PulseAudio with a null sink, recorded from
# the sink's monitor while a two-second countdown ends. What was recorded must be the alarm
# sound itself, not silence and not noise.
# Usage: pulse_e2e.sh VANTICK
. "$(dirname "$0")/lib.sh"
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
parec -d vantick_e2e.monitor --latency-msec=20 --raw --format=s16le --rate=44100 --channels=1 \
    >"$pulse/recorded.raw" 2>"$pulse/parec.log" &
REC_PID=$!
start_vantick "$vantick"
start_countdown 2
box=$(find_window '^Message$') || fail "no Time is up! message"
# The alarm lasts a second and plays once ("continuous" is off); a loaded machine can start it
# late and hand on the recording late, so wait until 2 s follow its first loud sample.
for _ in $(seq 60); do
    python3 -c '
import array, sys
rec = array.array("h", open(sys.argv[1], "rb").read())
first = next((i for i, s in enumerate(rec) if abs(s) > 4000), None)
sys.exit(0 if first is not None and len(rec) - first > 2 * 44100 else 1)' "$pulse/recorded.raw" && break
    sleep 0.5
done
kill "$REC_PID"
wait "$REC_PID" 2>/dev/null
REC_PID=
[ -s "$pulse/recorded.raw" ] || { cat "$pulse/parec.log" >&2; fail "nothing was recorded"; }

# A loaded machine can starve the sound thread, and the server then plays gaps of silence
# into the sound: what is compared survives them. Every loud stretch of the recording must
# have the alarm's own waveform, and together they must last as long as the alarm's.
python3 - "$alarm" "$pulse/recorded.raw" <<'PY' || fail "the sound server did not play the alarm"
import array, sys, wave
w = wave.open(sys.argv[1])
assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == 44100
ref = array.array('h', w.readframes(w.getnframes()))
rec = array.array('h', open(sys.argv[2], 'rb').read())
peak = max((abs(s) for s in rec), default=0)
print(f"recorded {len(rec) / 44100:.2f} s, peak {peak}")
if peak < 1000:
    sys.exit("only silence was recorded")
ref_peak = max(abs(s) for s in ref)
def sounding(x, top):
    return sum(1 for s in x if abs(s) > top / 4) / 44100
def similarity(a, b):
    den = (sum(x * x for x in a) * sum(y * y for y in b)) ** 0.5
    return sum(x * y for x, y in zip(a, b)) / den if den else 0.0
# A piece from the middle of the alarm's first beep, a few of its periods long.
start = next(i for i, s in enumerate(ref) if abs(s) > ref_peak / 2) + 2205
piece = ref[start:start + 200]
def matches(block):
    return max(similarity(piece, block[lag:lag + 200]) for lag in range(56)) > 0.9
blocks = [rec[i:i + 256] for i in range(0, len(rec) - 256, 256)]
loud = [b for b in blocks if min(max(b[j:j + 64]) for j in range(0, 256, 64)) > peak / 2]
good = sum(1 for b in loud if matches(b))
ratio = sounding(rec, peak) / sounding(ref, ref_peak)
print(f"{good} of {len(loud)} loud pieces have the alarm's waveform; "
      f"it sounded {ratio:.2f} times as long as alarm.WAV")
if not loud or good < 0.8 * len(loud) or not 0.75 < ratio < 1.33:
    sys.exit("the recording is not the alarm")
PY
answer_time_is_up "$box"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
