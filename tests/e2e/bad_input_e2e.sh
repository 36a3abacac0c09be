#!/usr/bin/env bash
# The real program started on broken sound files in its working directory and on broken or
# hand-edited settings: it comes up on the screen, a countdown still ends with its box, Exit
# still ends with status 0, and the user's own lines of the settings file survive.
# Usage: bad_input_e2e.sh VANTICK
. "$(dirname "$0")/lib.sh"
vantick=$1
# shellcheck disable=SC2034  # used by the table's inputs
ours=$(dirname "$vantick")  # the build puts our sounds beside the program
START_BOUND_MS=15000
INI=.config/vantick/vantick.ini

# Byte builders, little-endian as in a RIFF file.
bytes() { local escaped; printf -v escaped '\\x%02x' "$@"; printf '%b' "$escaped"; }
le16() { bytes $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { bytes $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
chunk() { printf '%s' "$1"; le32 "$2"; }
# A PCM "fmt " chunk: channels, rate, bits.
fmt() { chunk 'fmt ' 16; le16 1; le16 "$1"; le32 "$2"; le32 $(($2 * $1 * $3 / 8)); le16 $(($1 * $3 / 8)); le16 "$3"; }
zeros() { head -c "$1" /dev/zero; }
# COUNT bytes, the same ones for the same SEED, so a failing row can be replayed.
noise() {
    local i all="" one
    RANDOM=$2
    for ((i = 0; i < $1; i++)); do
        printf -v one '\\x%02x' $((RANDOM % 256))
        all+=$one
    done
    printf '%b' "$all"
}

# A settings file as a user may leave it: the section's six values (hour quarter alarm
# continue top left) among lines of their own. Those lines, the section's comment included,
# go to "kept" too.
ini() {
    mkdir -p "$(dirname "$INI")"
    local head=$'; written by hand\r\n[Other]\r\ntop=7\r\n  ; indented note\r\n[Vantick]\r\n# why these values\r\n'
    local tail=$'[After]\r\nname = value\r\n; the last line has no end'
    printf '%shour=%s\r\nquarter=%s\r\n alarm = %s\r\ncontinue=%s\r\nTop=%s\r\nleft=%s\r\n%s' \
        "$head" "$@" "$tail" >"$INI"
    printf '%s%s' "$head" "$tail" >kept
}
# A 200 kB line in a section of the user's, before the program's.
long_line() {
    local line
    line="data=$(head -c 200000 /dev/zero | tr '\0' x)"$'\r\n'
    { printf '[Big]\r\n%s' "$line"; cat "$INI"; } >"$INI.new" && mv "$INI.new" "$INI"
    { printf '[Big]\r\n%s' "$line"; cat kept; } >kept.new && mv kept.new kept
}

# The file without the six lines the program owns; any of them whose value is not a plain
# number shows as a line of its own, so the comparison fails.
user_lines() {
    awk '
        /^[ \t]*\[/ { inside = ($0 ~ /^[ \t]*\[Vantick\][ \t]*\r?$/) }
        inside && tolower($0) ~ /^[ \t]*(hour|quarter|alarm|continue|top|left)[ \t]*=/ {
            if ($0 !~ /=[ \t]*[0-9]+\r?$/) print "NOT A NUMBER: " $0
            next
        }
        { printf "%s%s", $0, (NR == lines ? "" : "\n") }
    ' lines="$(($(wc -l <"$1") + 1))" "$1"
}

# The frame lies within the 1024x768 screen.
expect_on_screen() {
    local x y w h fl fr ft fb
    read -r x y w h < <(window_geometry "$WID")
    read -r fl fr ft fb < <(frame_extents "$WID")
    if [ $((x - fl)) -lt 0 ] || [ $((y - ft)) -lt 0 ] ||
        [ $((x + w + fr)) -gt 1024 ] || [ $((y + h + fb)) -gt 768 ]; then
        fail "the frame at $((x - fl)),$((y - ft)) size $((w + fl + fr))x$((h + ft + fb)) is off the screen"
    fi
}

# Count down from 2 seconds as a user does (as timer_e2e.sh), and answer "Time is up!".
countdown() {
    start_countdown 2
    answer_time_is_up "$(find_window '^Message$')" || fail "no Time is up! message"
}

export SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=10
start_desktop
summary=""

# name: the row; check: sound (a countdown runs to its box), kept (the user's lines are all
# there), prefix (the old bytes start the new file), dir (the settings path is still a folder)
# input: made in the working directory, which is also the program's home
while read -r -u 3 name check input; do
    echo "== $name"
    home=$(mktemp -d)
    (cd "$home" && eval "$input") || fail "$name: the input was not made"
    [ -f "$home/$INI" ] && cp "$home/$INI" "$home/before"
    export SDL_DISKAUDIOFILE="$home/audio.raw"
    began=$(date +%s%N)
    start_vantick "$vantick" "$home"
    ms=$((($(date +%s%N) - began) / 1000000))
    [ "$ms" -le "$START_BOUND_MS" ] || fail "$name: the window took $ms ms"
    expect_on_screen
    [ "$check" = sound ] && countdown
    exit_by_menu ""
    wait_for_exit "$APP_PID"
    status=$?
    APP_PID=""
    [ "$status" -eq 0 ] || fail "$name: exit status $status"
    case $check in
        kept)
            cmp <(user_lines "$home/$INI") "$home/kept" >&2 ||
                fail "$name: the user's lines changed: $(user_lines "$home/$INI" | cat -A | head -c 2000)"
            ;;
        prefix)
            cmp -n "$(stat -c %s "$home/before")" "$home/before" "$home/$INI" >&2 ||
                fail "$name: the old bytes are not kept"
            ;;
        dir) [ -d "$home/$INI" ] || fail "$name: the settings folder is gone" ;;
    esac
    summary+=$(printf '%-16s %6d ms to the window, %6d ms in all' "$name" "$ms" \
        $((($(date +%s%N) - began) / 1000000)))$'\n'
    rm -rf "$home"
done 3<<'EOF'
noise          sound   noise 4096 1 >alarm.WAV; noise 4096 2 >time.WAV
riff-past-end  sound   { chunk RIFF 100000; printf WAVE; fmt 1 48000 16; chunk data 40; zeros 40; } >alarm.WAV
chunk-past-2g  sound   { chunk RIFF 76; printf WAVE; fmt 1 48000 16; chunk data 3000000000; zeros 40; } >alarm.WAV
riff-past-2g   sound   { chunk RIFF 4294967295; printf WAVE; fmt 1 48000 16; chunk data 40; zeros 40; } >time.WAV; cp time.WAV alarm.WAV
zero-format    sound   { chunk RIFF 76; printf WAVE; fmt 0 0 0; chunk data 40; zeros 40; } >alarm.WAV
cut-short      sound   head -c 30 "$ours/alarm.WAV" >alarm.WAV; head -c 30 "$ours/time.WAV" >time.WAV
empty          sound   : >alarm.WAV
sparse-4g      sound   truncate -s 4G alarm.WAV
folder         sound   mkdir alarm.WAV
fifo           sound   mkfifo alarm.WAV time.WAV
ini-garbage    prefix  mkdir -p .config/vantick && noise 8192 3 >"$INI"
ini-text       kept    ini abc abc abc abc abc abc
ini-negative   kept    ini -5 -5 -5 -5 -5 -5
ini-huge       kept    ini 99999999999 99999999999 99999999999 99999999999 99999999999 99999999999
ini-empty      kept    ini '' '' '' '' '' ''
ini-long-line  kept    ini 1 0 1 0 100 220; long_line
ini-folder     dir     mkdir -p "$INI"
EOF
printf '%s' "$summary"
echo "PASS"
