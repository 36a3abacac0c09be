# Shared by the end-to-end tests: a private X server with a window manager. Each test opens
# with `. "$(dirname "$0")/lib.sh"`, which also sets the shell options they all run under.
# shellcheck shell=bash
set -uo pipefail

fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && xwininfo -root -tree 2>&1 | grep -v 'has no name' | head -20 >&2
    [ -n "${APP_LOG:-}" ] && [ -s "$APP_LOG" ] && sed 's/^/  program: /' "$APP_LOG" >&2
    exit 1
}

# True when the window manager has announced itself (no grep -q: under pipefail its early
# exit can fail the pipe).
wm_running() {
    [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]
}

# A private X server, 1024x768 or of the size given, with openbox; any further arguments go
# to Xvfb.
start_desktop() {
    local number size=${1:-1024x768}
    shift $(($# > 0))
    need Xvfb xvfb
    need openbox openbox
    trap stop_desktop EXIT
    # Xvfb takes a free display itself and says which: tests started together each get one.
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$number" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 300); do
        [ -s "$number" ] && break
        sleep 0.1
    done
    [ -s "$number" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$number")"
    rm -f "$number"
    for _ in $(seq 300); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"
    # A window mapped while the window manager is still starting may never be managed. On a
    # loaded machine openbox has once failed to come up: it gets three tries, and its output
    # is kept for the report.
    WM_LOG=$(mktemp)
    local try
    for try in 1 2 3; do
        openbox --sm-disable >>"$WM_LOG" 2>&1 &
        WM_PID=$!
        for _ in $(seq 150); do
            wm_running && return 0
            kill -0 "$WM_PID" 2>/dev/null || break
            sleep 0.1
        done
        echo "openbox try $try on $DISPLAY: not up" >>"$WM_LOG"
        kill "$WM_PID" 2>/dev/null
        wait "$WM_PID" 2>/dev/null
    done
    sed 's/^/  openbox: /' "$WM_LOG" >&2
    fail "openbox did not start on $DISPLAY"
}

# Processes a test starts besides the desktop, ended with it.
OTHER_PIDS=()

stop_desktop() {
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
    local pid
    for pid in "${OTHER_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    return 0
}

# A session bus of the test's own with the configuration CONF, ended with the desktop; sets
# DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
    local address
    address=$(mktemp)
    dbus-daemon --config-file="$1" --nofork --print-address=3 3>"$address" >/dev/null 2>&1 &
    OTHER_PIDS+=($!)
    for _ in $(seq 300); do
        [ -s "$address" ] && break
        sleep 0.1
    done
    [ -s "$address" ] || fail "dbus-daemon did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$address")
    export DBUS_SESSION_BUS_ADDRESS
    rm -f "$address"
}

# The desktop's accessibility bus (AT-SPI's launcher and registry) on a session bus of the
# test's own with the configuration CONF, ended with the desktop. Accessibility stays off
# until a11y_status switches it on. Sets A11Y_BUS_ADDRESS.
start_a11y_bus() {
    local runtime reply
    start_session_bus "$1"
    # Its own runtime folder: the launcher's socket has a fixed name in it. Settings in memory:
    # the status set must not reach the user's dconf.
    runtime=$(mktemp -d)
    XDG_RUNTIME_DIR="$runtime" GSETTINGS_BACKEND=memory \
        /usr/libexec/at-spi-bus-launcher --launch-immediately >"$runtime/launcher.log" 2>&1 &
    OTHER_PIDS+=($!)
    for _ in $(seq 300); do
        reply=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.a11y.Bus.GetAddress 2>/dev/null) && break
        sleep 0.1
    done
    [[ "$reply" == "('unix:"* ]] || fail "at-spi-bus-launcher did not start: $(cat "$runtime/launcher.log")"
    A11Y_BUS_ADDRESS=${reply#(\'} A11Y_BUS_ADDRESS=${A11Y_BUS_ADDRESS%\',)}
    # Started here rather than by the bus on demand, so that it is stopped with the test.
    AT_SPI_BUS_ADDRESS=$A11Y_BUS_ADDRESS /usr/libexec/at-spi2-registryd \
        >"$runtime/registryd.log" 2>&1 &
    OTHER_PIDS+=($!)
    for _ in $(seq 300); do
        [[ "$(gdbus call --address "$A11Y_BUS_ADDRESS" --dest org.freedesktop.DBus \
            --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
            org.a11y.atspi.Registry 2>/dev/null)" == "(true,)" ]] && return 0
        sleep 0.1
    done
    fail "at-spi2-registryd did not start: $(cat "$runtime/registryd.log")"
}

# Sets the session's accessibility status PROPERTY (IsEnabled, ScreenReaderEnabled) to VALUE
# (true, false), as a desktop does when a screen reader starts or stops; prints the status.
a11y_status() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status "$1" "<$2>" >/dev/null ||
        fail "org.a11y.Status.$1 could not be set"
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.GetAll org.a11y.Status
}

# Starts the program in a fresh working and settings folder, or in HOME_DIR to run it again
# on the same settings; sets APP_PID and WID.
start_vantick() {
    local binary=$1 home=${2:-$(mktemp -d)}
    (cd "$home" && HOME="$home" XDG_CONFIG_HOME="$home/.config" exec "$binary") \
        >"$home/out.log" 2>&1 &
    APP_PID=$!
    APP_LOG="$home/out.log"
    WID=$(find_window '^([0-9]{2}:[0-9]{2}:[0-9]{2} - )?Vantick$') ||
        fail "no window titled Vantick appeared"
}

# The id of a visible window whose title matches, other than the window EXCEPT_ID if given,
# within 30 seconds (a loaded machine can be slow to start a program).
find_window() {
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${2:-}" | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# True once COMMAND (with its arguments) succeeds, tried for 5 seconds.
eventually() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The window's position inside its frame, and its size, as X reports them.
window_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# Left, right, top, bottom of the frame the window manager drew.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'
}

# Fails unless CLOCK (HH:MM:SS) is the local time, or the time in ZONE (a TZ value), of a
# second from BEFORE to AFTER (seconds since the epoch, around the screenshot), give or take one.
clock_shows_between() {
    local t zone=()
    [ -n "${4:-}" ] && zone=("TZ=$4")
    for t in $(seq $(($2 - 1)) $(($3 + 1))); do
        [ "$(env "${zone[@]}" date -d "@$t" +%H:%M:%S)" = "$1" ] && return 0
    done
    fail "clock shows $1 at $(env "${zone[@]}" date -d "@$2" +%T)${4:+ in $4}"
}

# Reads both readouts of window WID from a screenshot kept at SHOT, the window at SCALE device
# pixels per logical one, with the program LEDCHECK: sets TIME, TIMER and MENU (the menu bar's
# height in device pixels). Fails where a readout is missing or a dot uneven, and unless the
# clock shows the local time of the screenshot.
read_readouts() {
    local ledcheck=$1 shot=$2 scale=$3 x y before after clock timer
    read -r x y _ < <(window_geometry "$WID")
    before=$(date +%s)
    import -window root "$shot" || fail "no screenshot"
    after=$(date +%s)
    clock=$("$ledcheck" "$shot" "$x" "$y" clock "$scale") ||
        fail "$shot: no clock readout of even dots at scale $scale"
    timer=$("$ledcheck" "$shot" "$x" "$y" timer "$scale") ||
        fail "$shot: no timer readout of even dots at scale $scale"
    read -r TIME MENU <<<"$clock"
    TIMER=${timer% *}
    clock_shows_between "$TIME" "$before" "$after"
}

# Waits for window WID to be WIDTH x HEIGHT; fails with what it is, naming the case WHAT.
expect_window_size() {
    local w h
    for _ in $(seq 50); do
        read -r _ _ w h < <(window_geometry "$WID")
        [ "$w" -eq "$1" ] && [ "$h" -eq "$2" ] && return 0
        sleep 0.1
    done
    fail "$3: the window is ${w}x$h, not $1x$2"
}

# The frame's top-left of window WID, as the program stores it.
frame_at() {
    local x y fl ft
    read -r x y _ < <(window_geometry "$WID")
    read -r fl _ ft _ < <(frame_extents "$WID")
    echo "$((x - fl)),$((y - ft))"
}

# Waits for the frame to stand at LEFT,TOP: the window manager places it in its own time.
expect_frame_at() {
    for _ in $(seq 50); do
        [ "$(frame_at)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2: the frame is at $(frame_at), not $1"
}

# Clicks the alarm check box: the middle of its box, 185,19 36x12 in dialog units, below the
# menu bar.
click_alarm_box() {
    local x y h
    read -r x y _ h < <(window_geometry "$WID")
    xdotool mousemove --sync $((x + 304)) $((y + h - 250 + 40)) click 1
}

# Program, Exit from the keyboard, answered Yes; with a file, the box's screenshot is kept there.
exit_by_menu() {
    local box
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
    xdotool key alt+p
    sleep 0.4
    xdotool key e
    box=$(find_window '^Exit$') || fail "Exit asked nothing"
    [ -n "${1:-}" ] && { import -window root "$1" || true; }
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    xdotool key Return
}

# Waits for the program to end, within 10 seconds; WHAT names the case in a failure.
wait_for_exit() {
    local pid=$1 what=${2:+$2: }
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        xdotool search --onlyvisible --name '^Exit$' >/dev/null 2>&1 &&
            fail "${what}the program did not end: \"Quit Program?\" is waiting"
        fail "${what}the program did not end"
    fi
    wait "$pid"
}

# Ends the program with SIGTERM, as a logout does, and fails unless it ends with status 0;
# WHAT names the case.
end_vantick() {
    local status what=${1:+$1: }
    kill -TERM "$APP_PID"
    wait_for_exit "$APP_PID" "${1:-}"
    status=$?
    APP_PID=""
    [ "$status" -eq 0 ] || fail "${what}exit status $status after SIGTERM"
}

# Counts down from SECONDS as a user does: count down, the seconds typed, START. The box at
# the end is left to the caller.
start_countdown() {
    local wx wy wh cx cy
    read -r wx wy _ wh < <(window_geometry "$WID")
    cx=$wx cy=$((wy + wh - 250)) # the client area, below the menu bar
    countdown_click() { xdotool mousemove --sync $((cx + $1)) $((cy + $2)) click 1; sleep 0.2; }
    xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
    countdown_click 53 162  # count down
    countdown_click 186 161 # seconds
    xdotool key ctrl+a type --delay 80 "$1"
    sleep 0.3
    countdown_click 315 115 # START
}

# OK on the "Time is up!" box BOX; fails the test when it stays open.
answer_time_is_up() {
    [ -n "$1" ] || return 1
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdotool key Return
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Message$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the Time is up! message stayed open"
}

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Records the monitor of SINK into FILE (parec's messages beside it, FILE.log) until 2 s
# follow the first loud sample, or for TRIES half seconds: a loaded machine can start the
# alarm late and hand on the recording late.
record_alarm() {
    local sink=$1 file=$2 tries=$3 rec_pid
    parec -d "$sink.monitor" --latency-msec=20 --raw --format=s16le --rate=44100 --channels=1 \
        >"$file" 2>"$file.log" &
    rec_pid=$!
    for _ in $(seq "$tries"); do
        python3 "$E2E_DIR/alarm_check.py" started "$file" && break
        sleep 0.5
    done
    kill "$rec_pid"
    wait "$rec_pid" 2>/dev/null
    return 0
}

# Ends a two-second countdown of VANTICK while parec records the monitor of SINK, on the sound
# server the environment names, into the folder DIR; fails unless what was recorded is the
# alarm sound itself.
alarm_recorded_from() {
    local vantick=$1 sink=$2 dir=$3 alarm box rec_pid
    alarm="$(dirname "$vantick")/alarm.WAV"
    [ -f "$alarm" ] || fail "no alarm.WAV beside $vantick"
    start_vantick "$vantick"
    # The alarm lasts a second and plays once ("continuous" is off).
    record_alarm "$sink" "$dir/recorded.raw" 60 &
    rec_pid=$!
    start_countdown 2
    box=$(find_window '^Message$') || fail "no Time is up! message"
    wait "$rec_pid"
    [ -s "$dir/recorded.raw" ] || { cat "$dir/recorded.raw.log" >&2; fail "nothing was recorded"; }
    python3 "$E2E_DIR/alarm_check.py" match "$alarm" "$dir/recorded.raw" ||
        fail "the sound server did not play the alarm"
    answer_time_is_up "$box"
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
}

# The test needs COMMAND, of PACKAGE. Where it is missing because installing it would remove
# one of the machine's own packages (which `scripts/install-deps test` refuses), the test is
# skipped with that reason; missing for any other reason, it fails.
need() {
    local command=$1 package=$2 removes
    command -v "$command" >/dev/null && return 0
    removes=$(LC_ALL=C apt-get -s --no-install-recommends install "$package" 2>/dev/null |
        sed -n 's/^Remv \([^ ]*\).*/\1/p' | paste -sd' ')
    [ -z "$removes" ] || { echo "SKIP: $package is not installed: installing it would remove $removes"; exit 77; }
    fail "$command is missing: run scripts/install-deps test"
}

# True when dpkg has PACKAGE installed.
installed() {
    dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^ii'
}

# A private PulseAudio server with a null sink SINK, in the folder DIR; sets PULSE_SERVER.
start_pulseaudio() {
    local dir=$1 sink=$2
    need pulseaudio pulseaudio
    # No user session, no D-Bus, no cookie; the socket takes anyone.
    XDG_RUNTIME_DIR="$dir" HOME="$dir" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --use-pid-file=no --disable-shm=yes --log-target=stderr \
        -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        -L "module-null-sink sink_name=$sink" >"$dir/server.log" 2>&1 &
    OTHER_PIDS+=($!)
    export PULSE_SERVER="unix:$dir/native"
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    sed 's/^/  pulseaudio: /' "$dir/server.log" >&2
    fail "PulseAudio did not start"
}

# PipeWire as Debian 12's desktop runs it, private: pipewire, wireplumber and pipewire-pulse
# with no hardware, in the runtime folder DIR, on a session bus of its own with the
# configuration CONF, and a null sink SINK made the default one. Nothing of the machine's user
# or of a running session is used: the XDG folders and HOME move into DIR.
start_pipewire() {
    local dir=$1 conf=$2 sink=$3 server
    need pipewire pipewire
    need wireplumber wireplumber
    need pipewire-pulse pipewire-pulse
    export XDG_RUNTIME_DIR="$dir" HOME="$dir" XDG_CONFIG_HOME="$dir/config" \
        XDG_STATE_HOME="$dir/state" XDG_DATA_HOME="$dir/data"
    unset PULSE_SERVER PIPEWIRE_REMOTE
    start_session_bus "$conf"
    # No devices to look for, and no Bluetooth, whose seat watch needs logind.
    mkdir -p "$XDG_CONFIG_HOME/wireplumber/main.lua.d" "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
    printf '%s\n' 'alsa_monitor.enabled = false' 'v4l2_monitor.enabled = false' \
        'libcamera_monitor.enabled = false' >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/51-no-hardware.lua"
    echo 'bluez_monitor.enabled = false' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/51-no-hardware.lua"
    pipewire_failed() {
        for server in pipewire wireplumber pipewire-pulse; do
            sed "s/^/  $server: /" "$dir/$server.log" >&2 2>/dev/null
        done
        fail "$1"
    }
    run_pipewire_server() {
        "$1" >"$dir/$1.log" 2>&1 &
        OTHER_PIDS+=($!)
    }
    # pipewire-pulse fails when its folder appears between its look and its mkdir, as when a
    # client (pactl below) makes it meanwhile.
    mkdir -m 700 -p "$dir/pulse"
    run_pipewire_server pipewire
    # Its clients give up when its socket is not there yet.
    for _ in $(seq 100); do
        [ -S "$dir/pipewire-0" ] && break
        sleep 0.1
    done
    [ -S "$dir/pipewire-0" ] || pipewire_failed "pipewire did not start"
    run_pipewire_server wireplumber
    run_pipewire_server pipewire-pulse
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl info >/dev/null 2>&1 || pipewire_failed "pipewire-pulse did not start"
    pactl load-module module-null-sink sink_name="$sink" >/dev/null || pipewire_failed "no null sink"
    # The sink appears a moment after its module loads, and WirePlumber then makes the chosen
    # sink the default one: until then no stream is routed to it.
    for _ in $(seq 100); do
        pactl set-default-sink "$sink" 2>/dev/null &&
            [[ "$(pactl info 2>/dev/null)" == *"Default Sink: $sink"* ]] && return 0
        sleep 0.1
    done
    pipewire_failed "the null sink did not become the default"
}
