#!/usr/bin/env bash
# What Orca itself says, as a blind user hears it: Orca on a private session with the
# accessibility bus switched on, its speech sent through speech-dispatcher and espeak-ng to
# ALSA's null device, and every utterance read from its debug log ("SPEECH OUTPUT:" lines).
# Vantick starts after Orca and is driven with keys.
# Usage: orca_e2e.sh VANTICK SESSION_BUS_CONF
. "$(dirname "$0")/lib.sh"
vantick=$1 conf=$2
need orca orca
need speech-dispatcher speech-dispatcher
need espeak-ng espeak-ng
[ -e /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
    need /usr/lib/speech-dispatcher-modules/sd_espeak-ng speech-dispatcher-espeak-ng

start_desktop 1024x768
start_a11y_bus "$conf"
a11y_status IsEnabled true >/dev/null
a11y_status ScreenReaderEnabled true >/dev/null

# Orca, speech-dispatcher and the program share a home of the test's own: Orca's settings,
# speech-dispatcher's configuration and socket, ALSA's null device.
orca_home=$(mktemp -d)
export HOME=$orca_home XDG_CONFIG_HOME=$orca_home/.config XDG_DATA_HOME=$orca_home/.local/share \
    XDG_RUNTIME_DIR=$orca_home/run GSETTINGS_BACKEND=memory
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher"
chmod 700 "$XDG_RUNTIME_DIR"
# speech-dispatcher's default output is PulseAudio, which hangs where no server runs.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
# Orca acts on SIGTERM once something wakes it: a key. A test run straight after finds no Orca
# of ours, which it would take for a screen reader already running.
ORCA_PID=""
stop_speech() {
    local pid
    if [ -n "$ORCA_PID" ] && kill "$ORCA_PID" 2>/dev/null; then
        xdotool key shift 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$ORCA_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$ORCA_PID" 2>/dev/null
    fi
    pid=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null)
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    stop_desktop
}
trap stop_speech EXIT

# Orca starts only where no other Orca of the user runs.
for _ in $(seq 100); do
    pgrep -u "$(id -u)" -x orca >/dev/null || break
    sleep 0.1
done
others=$(pgrep -u "$(id -u)" -x orca | tr '\n' ' ')
[ -z "$others" ] || fail "an Orca of this user runs (pid $others): Orca will not start beside it"

log=$orca_home/orca.log
# Orca opens its debug file with Python's default buffering: a file gets it in blocks of 8 KB,
# which a quiet program may not fill for long, a terminal line by line. script gives it one,
# and hands each line on at once.
script -q -f -c "orca --debug-file=/dev/stdout" /dev/null >"$log" 2>&1 &
OTHER_PIDS+=($!)
for _ in $(seq 100); do
    ORCA_PID=$(pgrep -u "$(id -u)" -x orca | head -n1)
    [ -n "$ORCA_PID" ] && break
    sleep 0.1
done

# Utterances since the mark, one a line.
MARK=0
mark() { MARK=$(grep -c "SPEECH OUTPUT:" "$log" 2>/dev/null); }
said() {
    grep "SPEECH OUTPUT:" "$log" 2>/dev/null | tail -n +$((MARK + 1)) |
        sed "s/^.*SPEECH OUTPUT: '//; s/'[ ]*{.*$//"
}
# Waits (10 s at most) for an utterance since the mark that matches the extended regular
# expression; fails with what was said.
expect_said() {
    for _ in $(seq 100); do
        said | grep -Eq -- "$1" && return 0
        sleep 0.1
    done
    fail "$2: Orca did not say /$1/; it said: $(said | tr '\n' '|')"
}
# Waits until nothing new has been said for a second.
quiet() {
    local before now
    before=$(grep -c "SPEECH OUTPUT:" "$log" 2>/dev/null)
    for _ in $(seq 50); do
        sleep 1
        now=$(grep -c "SPEECH OUTPUT:" "$log" 2>/dev/null)
        [ "$now" = "$before" ] && return 0
        before=$now
    done
}
# Presses KEY (xdotool's name) after a mark and waits for Orca to say what matches.
press() {
    quiet
    mark
    xdotool key "$1"
    expect_said "$2" "$3"
}

expect_said "^Screen reader on\.$" "Orca's start"
quiet

# At start: the window and the control that has the focus.
mark
mkdir -p "$orca_home/vantick"
start_vantick "$vantick" "$orca_home/vantick"
expect_said "Vantick frame" "the window at start"
expect_said "^START push button" "the focus at start"

# The stopwatch started and stopped from the keyboard: the button's new name is spoken.
press space "^STOP" "Space on START"
press space "^START" "Space on STOP"
press space "^STOP" "Space on START again"
press Tab "^PAUSE push button" "Tab to PAUSE while it runs"
press space "^RESUME" "Space on PAUSE"
press space "^PAUSE" "Space on RESUME"
press shift+Tab "^STOP push button" "back to STOP"
press space "^START" "Space on STOP, stopped"
press shift+Tab "continuous" "Shift+Tab from START"
press Tab "^START push button" "Tab round to START"

# Tab: each control by role and name, the four sound boxes after the radio pair.
for step in "PAUSE push button" "count down" "count up" "hour" "quarter" "alarm" "continuous"; do
    press Tab "$step" "Tab to $step"
done
for _ in 1 2 3 4; do xdotool key shift+Tab; sleep 0.3; done

# A 3-second countdown: "Time is up!" spoken unprompted.
press shift+Tab "count down" "back to count down"
press space "selected" "count down chosen"
press shift+Tab "^seconds 0 spin button" "Shift+Tab to the seconds"
# Up and Down in the edit are told as its number.
press Up "^1$" "Up from 0"
press Up "^2$" "Up from 1"
press Down "^1$" "Down from 2"
quiet
xdotool key ctrl+a
xdotool type 3
for _ in 1 2 3 4; do xdotool key shift+Tab; sleep 0.3; done
expect_said "^START" "back to START"
press space "^STOP" "the countdown started"
mark
expect_said "Time is up!" "the countdown's end"
press Return "^START push button" "the box answered"

# The title, with the timer, on Orca+KP_Enter; the clock's readout by flat review, a line
# up at a time (KP_Home: KP_7 with NumLock off) from the focus.
press Insert+KP_Enter "Vantick" "Orca+KP_Enter"
for _ in 1 2 3 4 5; do
    quiet
    mark
    xdotool key KP_Home
    sleep 1
    said | grep -Eq "^[0-9]{2}:[0-9]{2}:[0-9]{2} " && break
done
expect_said "^[0-9]{2}:[0-9]{2}:[0-9]{2} Sound Signals" "flat review up to the clock"

# The Introduction read when it opens.
press F1 "Vantick - clock and timer" "F1's Introduction"
press Return "^START push button" "the Introduction closed"

# Alt held as a person holds it. Qt's bridge holds each key until the reader answers, then
# sends it again; its menu bar also sees the key as it comes. Released before the answer (12 ms
# with xdotool key), Alt enters the bar and leaves it at once.
tap_alt() {
    xdotool keydown alt
    sleep 0.15
    xdotool keyup alt
}

# Out of the menu bar with Escape: Space acts on the control that had the keys, also after
# F1 and Return from there.
quiet
mark
tap_alt
expect_said "^Program" "Alt"
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key Escape
expect_said "START push button" "Alt, Escape, Escape"
press space "^STOP" "Space after the menu bar"
press space "^START" "Space on STOP"
quiet
mark
tap_alt
expect_said "^Program" "Alt again"
press F1 "Vantick - clock and timer" "Alt, then F1"
press Return "^START push button" "the Introduction closed, back on START"
press space "^STOP" "Space after the Introduction"
press space "^START" "Space on STOP again"

# A reader started after the program: the status is off when it starts and on only later, as
# a desktop sets it when the user turns the screen reader on.
kill -TERM "$APP_PID"
wait_for_exit "$APP_PID" "the first run"
APP_PID=""
a11y_status IsEnabled false >/dev/null
a11y_status ScreenReaderEnabled false >/dev/null
quiet
mark
start_vantick "$vantick" "$orca_home/vantick"
sleep 2
a11y_status IsEnabled true >/dev/null
a11y_status ScreenReaderEnabled true >/dev/null
sleep 1
xdotool key Tab
expect_said "^PAUSE push button" "Tab after the status came on"
# And off again, as when the reader stops: the program goes quiet.
quiet
a11y_status IsEnabled false >/dev/null
a11y_status ScreenReaderEnabled false >/dev/null
sleep 1
mark
xdotool key Tab
sleep 2
said | grep -q "push button\|radio button" && fail "the status is off, and Orca still hears: $(said | tr '\n' '|')"

MARK=0
echo "said: $(said | tr '\n' '|')"
echo "PASS"
