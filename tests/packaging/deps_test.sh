#!/usr/bin/env bash
# What the README's two commands install lives beside a GNOME desktop's sound. Judged by apt's
# own resolver on made-up machines, never on this one's state: a bare Debian 12 (its required
# packages and apt) and the same with gnome-core and pipewire-audio, as dpkg status files
# written from apt's package lists. scripts/install-deps runs against each with dpkg-query and
# apt-get standing in front of the real ones: they read the made-up status, and apt-get only
# records what it is asked to install. Nothing is installed.
# Usage: deps_test.sh SOURCE_DIR
set -uo pipefail
install_deps=$1/scripts/install-deps

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null ||
    fail "apt has no package lists: run scripts/install-deps test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/extended_states"

# apt-get's simulation against the dpkg status file STATUS.
simulate() {
    local status=$1
    shift
    LC_ALL=C /usr/bin/apt-get -s -o Dir::State::status="$status" \
        -o Dir::State::extended_states="$work/extended_states" -o Debug::NoLocking=1 \
        --no-install-recommends install "$@" 2>&1
}
# The packages a simulation installs, one a line.
installs() { awk '/^Inst /{print $2}' <<<"$1"; }

# Writes the status file OUT: BASE and what installing PACKAGES on it adds, each as installed.
machine() {
    local base=$1 out=$2 sim specs
    shift 2
    sim=$(simulate "$base" "$@") || { echo "$sim" >&2; fail "apt cannot install $* on $base"; }
    [[ "$sim" != *$'\nRemv '* ]] || fail "installing $* on $base removes packages"
    specs=$(awk '/^Inst /{v = ($3 ~ /^\[/) ? $4 : $3; gsub(/[()]/, "", v); print $2 "=" v}' <<<"$sim")
    # apt-cache's stanzas as dpkg keeps them: one a package, installed, without the archive's
    # fields.
    # shellcheck disable=SC2086
    { cat "$base"; apt-cache show $specs; } | awk '
        BEGIN { RS = ""; ORS = "\n\n" }
        {
            n = split($0, line, "\n")
            split(line[1], first, " ")
            if (seen[first[2]]++) next
            out = line[1] "\nStatus: install ok installed"
            keep = 1
            for (i = 2; i <= n; i++) {
                if (line[i] !~ /^[ \t]/)
                    keep = line[i] !~ /^(Status|Filename|Size|MD5sum|SHA1|SHA256|SHA512|Description-md5|Tag):/
                if (keep) out = out "\n" line[i]
            }
            print out
        }' >"$out" || fail "could not write $out"
}

: >"$work/empty"
mapfile -t required < <(apt-cache dumpavail | awk '/^Package:/ {p = $2} /^Priority: required$/ {print p}' | sort -u)
[ ${#required[@]} -gt 20 ] || fail "the package lists name only ${#required[@]} required packages"
mkdir -p "$work/bare" "$work/gnome" "$work/blocked"
machine "$work/empty" "$work/bare/status" "${required[@]}" apt
machine "$work/bare/status" "$work/gnome/status" gnome-core pipewire-audio

# A machine with a package of its own that conflicts with one the run command needs and one
# only the tests use.
cp "$work/gnome/status" "$work/blocked/status"
cat >>"$work/blocked/status" <<'EOF'
Package: vantick-blocker
Status: install ok installed
Priority: optional
Section: misc
Maintainer: nobody <nobody@example.org>
Architecture: all
Version: 1
Conflicts: ninja-build, weston
Description: stands in the way of two packages

EOF

stubs=$work/stubs
mkdir -p "$stubs"
cat >"$stubs/dpkg-query" <<'EOF'
#!/bin/sh
exec /usr/bin/dpkg-query --admindir="$FAKE_ADMINDIR" "$@"
EOF
cat >"$stubs/apt-get" <<EOF
#!/bin/sh
for a in "\$@"; do
    case \$a in
        -s) exec /usr/bin/apt-get -o Dir::State::status="\$FAKE_ADMINDIR/status" \\
                -o Dir::State::extended_states="$work/extended_states" -o Debug::NoLocking=1 "\$@" ;;
        update) exit 0 ;;
    esac
done
echo "\$*" >>"\$FAKE_APT_LOG"
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$stubs/sudo"
chmod +x "$stubs"/*

# Runs install-deps [MODE] on the machine MACHINE; sets ASKED (the packages of the install it
# asked for, one a line), OPTIONS (that install's options), STATUS and ERR.
run_install_deps() {
    local machine=$1 log=$work/apt-$1-${2:-run}.log
    : >"$log"
    ERR=$(PATH="$stubs:$PATH" FAKE_ADMINDIR="$work/$machine" FAKE_APT_LOG="$log" \
        "$install_deps" "${@:2}" 2>&1 >/dev/null)
    STATUS=$?
    [ "$(grep -c . "$log")" -le 1 ] || fail "install-deps ${2:-} on $machine installed more than once"
    OPTIONS=$(tr ' ' '\n' <"$log" | grep '^-')
    ASKED=$(tr ' ' '\n' <"$log" | grep -v -e '^-' -e '^install$' -e '^$')
}

# Sound servers, compositors, window managers, X servers, debuggers, fuzzers, valgrind.
deny='^(pulseaudio|pipewire|pipewire-(pulse|audio|alsa|jack)|wireplumber|jackd2?|weston|mutter|sway|openbox|icewm|fluxbox|xfwm4|kwin-(x11|wayland)|xvfb|xserver-xorg-core|gdb|lldb(-[0-9]+)?|valgrind|libfuzzer-[0-9]+-dev|afl\+\+)$'

for mode in run test; do
    args=()
    [ "$mode" = test ] && args=(test)
    run_install_deps bare "${args[@]}"
    [ "$STATUS" -eq 0 ] || fail "install-deps $mode on a bare Debian 12: $ERR"
    grep -qx -- --no-remove <<<"$OPTIONS" || fail "install-deps $mode installs without apt's --no-remove"
    # shellcheck disable=SC2086
    sim=$(simulate "$work/bare/status" $ASKED) || fail "apt cannot install the $mode list on a bare Debian 12"
    echo "$mode command on a bare Debian 12: $(wc -w <<<"$ASKED") packages asked for, $(installs "$sim" | grep -c .) installed"
    if [ "$mode" = run ]; then
        denied=$(installs "$sim" | grep -E "$deny")
        [ -z "$denied" ] || fail "the run command brings $(echo $denied)"
    else
        # Without a desktop's PipeWire the tests keep their own PulseAudio.
        grep -qx pulseaudio <<<"$ASKED" || fail "install-deps test on a bare Debian 12 does not ask for pulseaudio"
    fi

    run_install_deps gnome "${args[@]}"
    [ "$STATUS" -eq 0 ] || fail "install-deps $mode beside GNOME: $ERR"
    [ "$mode" = run ] || ! grep -qx pulseaudio <<<"$ASKED" ||
        fail "install-deps test asks for pulseaudio beside pipewire-pulse"
    # pipewire-pulse is chosen, not pulseaudio refused: no test is skipped for it.
    ! grep -q 'leaving out' <<<"$ERR" || fail "install-deps $mode beside GNOME: $ERR"
    # shellcheck disable=SC2086
    sim=$(simulate "$work/gnome/status" $ASKED) || fail "apt cannot install the $mode list beside GNOME: $sim"
    removes=$(awk '/^Remv /{print $2}' <<<"$sim")
    [ -z "$removes" ] || fail "the $mode command removes $(echo $removes) from a GNOME desktop"
    echo "$mode command beside GNOME: $(installs "$sim" | grep -c .) packages installed, none removed"
done

# What would remove a package: the run command stops with one line and installs nothing; the
# test command leaves out what only the tests use, and installs the rest.
run_install_deps blocked
[ "$STATUS" -ne 0 ] || fail "install-deps went on where ninja-build would remove a package"
[ -z "$ASKED" ] || fail "install-deps installed $(echo $ASKED) where ninja-build would remove a package"
[ "$ERR" = "install-deps: cannot install ninja-build: installing it would remove vantick-blocker" ] ||
    fail "install-deps said: $ERR"
# Not even the test command goes without what the program is built with.
run_install_deps blocked test
[ "$STATUS" -ne 0 ] && [ -z "$ASKED" ] || fail "install-deps test went on where ninja-build would remove a package"
grep -qxF "install-deps: cannot install ninja-build: installing it would remove vantick-blocker" <<<"$ERR" ||
    fail "install-deps test said: $ERR"
sed -i 's/^Conflicts: ninja-build, weston$/Conflicts: weston/' "$work/blocked/status"
run_install_deps blocked test
[ "$STATUS" -eq 0 ] || fail "install-deps test stopped where only weston would remove a package: $ERR"
grep -qxF "install-deps: leaving out weston: installing it would remove vantick-blocker; the tests that need it are skipped" \
    <<<"$ERR" || fail "install-deps test said: $ERR"
! grep -qx weston <<<"$ASKED" || fail "install-deps test asked for weston, which removes a package"
grep -qx xvfb <<<"$ASKED" || fail "install-deps test left out more than weston"

# An end-to-end test that needs weston there is skipped, saying why; one that needs a package
# the machine takes is not.
need_says() {
    (
        export PATH="$stubs:$PATH" FAKE_ADMINDIR="$work/blocked"
        . "$1/tests/e2e/lib.sh" && need vantick-no-such-command "$2"
    ) 2>&1
}
out=$(need_says "$1" weston)
status=$?
[ "$status" -eq 77 ] && [ "$out" = "SKIP: weston is not installed: installing it would remove vantick-blocker" ] ||
    fail "a test that needs weston, which would remove a package, did not skip: $status, $out"
out=$(need_says "$1" xvfb)
status=$?
[ "$status" -eq 1 ] && [[ "$out" == "FAIL: vantick-no-such-command is missing"* ]] ||
    fail "a test that needs xvfb skipped or went on: $status, $out"

# A package apt does not know (a copy of the script that asks for one): one line naming it and
# apt's reason, nothing installed.
sed 's/^    fonts-dejavu-core$/    fonts-dejavu-core vantick-no-such-package/' "$install_deps" >"$work/install-deps"
chmod +x "$work/install-deps"
install_deps=$work/install-deps
run_install_deps gnome
[ "$STATUS" -ne 0 ] && [ -z "$ASKED" ] || fail "install-deps went on with a package apt does not know"
[ "$ERR" = "install-deps: cannot install vantick-no-such-package: Unable to locate package vantick-no-such-package" ] ||
    fail "install-deps said of a package apt does not know: $ERR"
echo "PASS"
