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
# Nothing of the machine's user or of a running session is used.
export XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_CONFIG_HOME="$runtime/config" \
    XDG_STATE_HOME="$runtime/state" XDG_DATA_HOME="$runtime/data"
unset SDL_AUDIODRIVER PULSE_SERVER PIPEWIRE_REMOTE
start_session_bus "$2"
# No devices to look for, and no Bluetooth, whose seat watch needs logind.
mkdir -p "$XDG_CONFIG_HOME/wireplumber/main.lua.d" "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
printf '%s\n' 'alsa_monitor.enabled = false' 'v4l2_monitor.enabled = false' \
    'libcamera_monitor.enabled = false' >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/51-no-hardware.lua"
echo 'bluez_monitor.enabled = false' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/51-no-hardware.lua"
run_server() {
    "$1" >"$runtime/$1.log" 2>&1 &
    OTHER_PIDS+=($!)
}
servers_failed() {
    local server
    for server in pipewire wireplumber pipewire-pulse; do
        sed "s/^/  $server: /" "$runtime/$server.log" >&2 2>/dev/null
    done
    fail "$1"
}
run_server pipewire
# Its clients give up when its socket is not there yet.
for _ in $(seq 100); do
    [ -S "$runtime/pipewire-0" ] && break
    sleep 0.1
done
[ -S "$runtime/pipewire-0" ] || servers_failed "pipewire did not start"
run_server wireplumber
run_server pipewire-pulse
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || servers_failed "pipewire-pulse did not start"
pactl load-module module-null-sink sink_name=vantick_e2e >/dev/null ||
    servers_failed "no null sink"
# The sink appears a moment after its module loads, and WirePlumber then makes the chosen sink
# the default one: until then no stream is routed to it.
for _ in $(seq 100); do
    pactl set-default-sink vantick_e2e 2>/dev/null &&
        [[ "$(pactl info 2>/dev/null)" == *"Default Sink: vantick_e2e"* ]] && break
    sleep 0.1
done
[[ "$(pactl info 2>/dev/null)" == *"Default Sink: vantick_e2e"* ]] ||
    servers_failed "the null sink did not become the default"

alarm_recorded_from "$vantick" vantick_e2e "$runtime"
echo "PASS"
