#!/usr/bin/env bash
# Without a display the program says so on one line and ends with status 1.
set -uo pipefail
vantick=$1
err=$(mktemp)
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$vantick" 2>"$err" >/dev/null
status=$?
cat "$err"
[ "$status" -eq 1 ] || { echo "FAIL: status $status, not 1"; exit 1; }
[ "$(wc -l <"$err")" -eq 1 ] || { echo "FAIL: not one line"; exit 1; }
grep -qi 'display' "$err" || { echo "FAIL: the line does not name the display"; exit 1; }

# A display that is set but cannot be reached ends the same way, without an abort.
DISPLAY=:259 "$vantick" 2>"$err" >/dev/null
status=$?
cat "$err"
[ "$status" -eq 1 ] || { echo "FAIL: unreachable display gave status $status"; exit 1; }
grep -qi 'display' "$err" || { echo "FAIL: no clear line"; exit 1; }
echo "PASS"
