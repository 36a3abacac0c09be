#!/usr/bin/env bash
# The program is written against platform/ alone: every file of it compiles with no Qt or SDL
# header in reach, and none names the layer's Qt side.
# Usage: program_without_qt.sh SOURCE_DIR CXX
set -uo pipefail
cd "$1" || exit 2
cxx=$2
status=0
if grep -rnE '#include <(Q|SDL)|QtAccess.h|widgets/' app display timer sound dialogs; then
    echo "FAIL: the program includes the layer's Qt side" >&2
    status=1
fi
for f in app/*.cpp display/*.cpp timer/*.cpp sound/*.cpp dialogs/*.cpp; do
    "$cxx" -std=c++20 -fsyntax-only -DVANTICK_VERSION=\"0\" -I. "$f" ||
        { echo "FAIL: $f needs more than platform/" >&2; status=1; }
done
[ $status -eq 0 ] && echo PASS
exit $status
