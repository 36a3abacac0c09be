#!/usr/bin/env bash
# The real program under Xvfb and a window manager: its clock follows a new system time zone,
# /etc/localtime replaced as timedatectl does, here by a mount in a namespace of the test's own.
# Usage: zone_e2e.sh VANTICK LEDCHECK ARTIFACT_DIR
if [ -z "${IN_NS:-}" ]; then
    refused=$(unshare -m --propagation private true 2>&1) ||
        { echo "SKIP: no mount namespace of its own: $refused"; exit 77; }
    exec env IN_NS=1 unshare -m --propagation private "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
vantick=$1 ledcheck=$2 artifacts=$3
mkdir -p "$artifacts/zones"
unset TZ

# Copies: /etc/localtime may be a link to one of the originals, which a mount over it would
# hide, from the program and from `date` alike.
for zone in America/New_York Asia/Tokyo; do
    cp "/usr/share/zoneinfo/$zone" "$artifacts/zones/${zone//\//_}" || fail "no zone $zone"
done
system_zone() {
    mount --bind "$artifacts/zones/${1//\//_}" /etc/localtime || fail "/etc/localtime not replaced"
}

# Fails unless the clock on a screenshot NAME shows the time in ZONE.
clock_shows_zone() {
    local before after shown
    before=$(date +%s)
    import -window root "$artifacts/$1.png" || fail "no screenshot"
    after=$(date +%s)
    shown=$("$ledcheck" "$artifacts/$1.png" "$wx" "$wy" | cut -d' ' -f1) || fail "no clock readout"
    echo "$2: clock shows $shown, the zone's time $(TZ="$artifacts/zones/${2//\//_}" date +%T)"
    clock_shows_between "$shown" "$before" "$after" "$artifacts/zones/${2//\//_}"
}

# Hours from UTC and from each other, whatever the machine's own zone is.
system_zone America/New_York
start_desktop
start_vantick "$vantick"
read -r wx wy _ < <(window_geometry "$WID")
sleep 1.2
clock_shows_zone zone-new-york America/New_York

system_zone Asia/Tokyo
sleep 1.5
clock_shows_zone zone-tokyo Asia/Tokyo

kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
