#!/usr/bin/env bash
# The alarm through a real server of the PulseAudio protocol, with a null sink recorded from
# its monitor while a two-second countdown ends: what was recorded must be the alarm sound
# itself, not silence and not noise. The server is a private PulseAudio, or where the machine
# has PipeWire's pipewire-pulse instead (a GNOME desktop, whose pipewire-audio conflicts with
# pulseaudio), a private pipewire-pulse, as `scripts/install-deps test` chooses.
# Usage: pulse_e2e.sh VANTICK SESSION_BUS_CONF
. "$(dirname "$0")/lib.sh"
vantick=$1

dir=$(mktemp -d)
chmod 700 "$dir"
stop_server() {
    stop_desktop
    rm -rf "$dir"
}
start_desktop
trap stop_server EXIT
unset SDL_AUDIODRIVER
if ! installed pulseaudio && installed pipewire-pulse; then
    echo "pulseaudio is not installed beside pipewire-pulse: the PulseAudio protocol is tested against a private pipewire-pulse"
    start_pipewire "$dir" "$2" vantick_e2e
else
    echo "the PulseAudio protocol is tested against a private PulseAudio"
    start_pulseaudio "$dir" vantick_e2e
fi
pactl info | grep '^Server Name:'
alarm_recorded_from "$vantick" vantick_e2e "$dir"
echo "PASS"
