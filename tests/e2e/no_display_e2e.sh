#!/usr/bin/env bash
# Without a display the program says so on one line and ends with status 1, whatever the
# arguments; --version and --help answer on stdout without one.
. "$(dirname "$0")/lib.sh"
vantick=$1
version=$2
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$vantick" "$@" >"$out" 2>"$err"; }

for args in "" "--no-such-option"; do
    # shellcheck disable=SC2086  # no argument at all for the empty one
    headless $args
    status=$?
    cat "$err"
    [ "$status" -eq 1 ] || { echo "FAIL: '$args': status $status, not 1"; exit 1; }
    [ "$(wc -l <"$err")" -eq 1 ] || { echo "FAIL: '$args': not one line"; exit 1; }
    grep -qi 'display' "$err" || { echo "FAIL: '$args': the line does not name the display"; exit 1; }
done

# Each query and what its answer must hold, as fixed strings.
queries=(
    "--version|vantick $version"
    "--help|--help"
    "--help|--version"
    "--help|vantick/vantick.ini"
    "--help|share/vantick"
    "--no-such-option --version|vantick $version"
)
for query in "${queries[@]}"; do
    args=${query%%|*}
    want=${query#*|}
    # shellcheck disable=SC2086  # the arguments are words
    headless $args
    status=$?
    [ "$status" -eq 0 ] || { cat "$err"; echo "FAIL: '$args': status $status, not 0"; exit 1; }
    [ ! -s "$err" ] || { cat "$err"; echo "FAIL: '$args': wrote to stderr"; exit 1; }
    grep -qF -- "$want" "$out" || { cat "$out"; echo "FAIL: '$args': no '$want'"; exit 1; }
done
[ "$(cat "$out")" = "vantick $version" ] || { echo "FAIL: --version says more than its line"; exit 1; }

# A display that is set but cannot be reached ends the same way, without an abort.
DISPLAY=:259 "$vantick" 2>"$err" >/dev/null
status=$?
cat "$err"
[ "$status" -eq 1 ] || { echo "FAIL: unreachable display gave status $status"; exit 1; }
grep -qi 'display' "$err" || { echo "FAIL: no clear line"; exit 1; }
echo "PASS"
