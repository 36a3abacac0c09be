#!/usr/bin/env bash
# A sound server that is not there at the first alarm, then comes (a server that starts late
# after login), then restarts while a looping alarm plays: the first alarm is silent, the next
# one is recorded from the server, and after the restart the loop is recorded from the new one.
# SERVER is pulseaudio (a private PulseAudio) or pipewire (pipewire, wireplumber and
# pipewire-pulse, as Debian 12's desktop runs them); SDL finds it as in a user's session.
# Usage: server_later_e2e.sh VANTICK SESSION_BUS_CONF SERVER
. "$(dirname "$0")/lib.sh"
vantick=$1 conf=$2 server=$3

dir=$(mktemp -d)
chmod 700 "$dir"
stop_all() {
    stop_desktop
    rm -rf "$dir"
}
start_desktop
trap stop_all EXIT
unset SDL_AUDIODRIVER PIPEWIRE_REMOTE
# Where the server will be, before it is: the program looks there from its start.
export XDG_RUNTIME_DIR=$dir PULSE_SERVER=unix:$dir/native
[ "$server" = pipewire ] && unset PULSE_SERVER

# Starts the server; SERVER_PIDS are its processes.
start_server() {
    local before=${#OTHER_PIDS[@]}
    if [ "$server" = pipewire ]; then
        start_pipewire "$dir" "$conf" vantick_e2e
    else
        start_pulseaudio "$dir" vantick_e2e
    fi
    SERVER_PIDS=("${OTHER_PIDS[@]:$before}")
}
stop_server() {
    kill "${SERVER_PIDS[@]}" 2>/dev/null
    for pid in "${SERVER_PIDS[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
}
# Records the null sink's monitor into FILE until 2 s follow the alarm's first loud sample;
# fails unless what was recorded is the alarm.
expect_alarm_recorded() {
    record_alarm vantick_e2e "$1" 40
    python3 "$E2E_DIR/alarm_check.py" loops "$(dirname "$vantick")/alarm.WAV" "$1" || fail "$2"
}

home=$(mktemp -d -p "$dir")
mkdir -p "$home/.config/vantick"
printf '[Vantick]\nhour=0\nquarter=0\nalarm=1\ncontinue=1\n' >"$home/.config/vantick/vantick.ini"
start_vantick "$vantick" "$home"

start_countdown 2
box=$(find_window '^Message$') || fail "no Time is up! message"
sleep 1
answer_time_is_up "$box"

start_server
echo "$server is up after the first alarm"
start_countdown 2
box=$(find_window '^Message$') || fail "no second Time is up! message"
expect_alarm_recorded "$dir/later.raw" "the alarm after the server came was not heard"

stop_server
echo "$server restarted during the looping alarm"
start_server
expect_alarm_recorded "$dir/restarted.raw" "the looping alarm was not heard after the server restarted"
answer_time_is_up "$box"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
