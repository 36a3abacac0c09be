#!/usr/bin/env bash
# The alarm through PipeWire, as Debian 12's desktop plays sound: a private pipewire,
# wireplumber and pipewire-pulse with no hardware, a null sink made the default one, recorded
# from the sink's monitor while a two-second countdown ends. SDL finds the server as in a
# user's session: no driver chosen, no server named.
# Usage: pipewire_e2e.sh VANTICK SESSION_BUS_CONF
. "$(dirname "$0")/lib.sh"
vantick=$1

runtime=$(mktemp -d)
chmod 700 "$runtime"
stop_pipewire() {
    stop_desktop
    rm -rf "$runtime"
}
start_desktop
trap stop_pipewire EXIT
unset SDL_AUDIODRIVER
start_pipewire "$runtime" "$2" vantick_e2e
alarm_recorded_from "$vantick" vantick_e2e "$runtime"
echo "PASS"
