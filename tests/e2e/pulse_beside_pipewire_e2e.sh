#!/usr/bin/env bash
# e2e.pulse on a machine that has a desktop's pipewire-pulse and no pulseaudio, as GNOME has:
# dpkg is made to say so (a dpkg-query in front of the real one), and the alarm must then be
# recorded through a private pipewire-pulse.
# Usage: pulse_beside_pipewire_e2e.sh VANTICK SESSION_BUS_CONF
. "$(dirname "$0")/lib.sh"
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
for a; do
    case $a in
        pulseaudio) echo "un "; exit 0 ;;
        pipewire-pulse) echo "ii "; exit 0 ;;
    esac
done
exec /usr/bin/dpkg-query "$@"
STUB
chmod +x "$stubs/dpkg-query"
out=$(PATH="$stubs:$PATH" "$E2E_DIR/pulse_e2e.sh" "$@" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 0 ] || fail "e2e.pulse failed beside pipewire-pulse"
grep -qF "tested against a private pipewire-pulse" <<<"$out" || fail "e2e.pulse did not say it chose pipewire-pulse"
grep -q '^Server Name: PulseAudio (on PipeWire ' <<<"$out" || fail "the server was not PipeWire's"
echo "PASS"
