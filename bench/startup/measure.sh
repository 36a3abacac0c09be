#!/usr/bin/env bash
# Start-up and idle figures under a private Xvfb + openbox (as the end-to-end tests run).
#   bench/startup/measure.sh start BUILD_DIR [STARTS]  median ms to a mapped window, Vantick
#                                                      and the bare Qt dialog, and their ratio
#   bench/startup/measure.sh callgrind BUILD_DIR OUT   callgrind profile up to the map (OUT.*)
#   bench/startup/measure.sh idle BUILD_DIR [SECONDS]  context switches and CPU ticks of an
#                                                      idle Vantick, after 10 s of settling
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/e2e/lib.sh
source "$here/../../tests/e2e/lib.sh"
mode=$1 build=$(cd "$2" && pwd)
work=$(mktemp -d)
cc -O2 -o "$work/mapwait" "$here/MapWait.c" -lX11
start_desktop
export HOME="$work" XDG_CONFIG_HOME="$work/.config"
cd "$work"

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

case $mode in
start)
    starts=${3:-11}
    "$work/mapwait" "$build/vantick" >/dev/null  # warms the page cache and fontconfig's
    for name in vantick vantick_bare_dialog; do
        for _ in $(seq "$starts"); do "$work/mapwait" "$build/$name" 2>/dev/null; done |
            median >"$work/$name"
    done
    v=$(cat "$work/vantick") b=$(cat "$work/vantick_bare_dialog")
    echo "vantick $v ms, bare dialog $b ms, ratio $(awk -v v="$v" -v b="$b" 'BEGIN {printf "%.3f", v/b}') (medians of $starts)"
    ;;
callgrind)
    out=$3
    "$work/mapwait" -c 'callgrind_control -d "$CHILD" >/dev/null' \
        valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out.%p" \
        "$build/vantick" 2>/dev/null
    ;;
idle)
    seconds=${3:-30}
    "$build/vantick" >/dev/null 2>&1 &
    APP_PID=$!
    sleep 10
    sample() {
        local switches=0 t
        for t in /proc/"$APP_PID"/task/*/status; do
            switches=$((switches + $(awk '/ctxt_switches/ {s += $2} END {print s}' "$t")))
        done
        echo "$switches $(awk '{print $14 + $15}' /proc/"$APP_PID"/stat)"
    }
    read -r s0 c0 < <(sample)
    sleep "$seconds"
    read -r s1 c1 < <(sample)
    hz=$(getconf CLK_TCK)
    echo "idle over $seconds s: $((s1 - s0)) context switches ($(awk -v n=$((s1 - s0)) -v s="$seconds" 'BEGIN {printf "%.1f", n/s}')/s), CPU $(awk -v c=$((c1 - c0)) -v hz="$hz" 'BEGIN {printf "%.2f", c/hz}') s"
    ;;
esac
