#!/bin/sh
# Builds the program and takes screenshots of a walk through it (launcher,
# nest editing, agent creation, settings, simulation with a tracked
# stimulus, demography and tasks windows, big display, loading again) into
# build/screenshots/, on the offscreen platform.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
out="$(pwd)/build/screenshots"
rm -rf "$out"
mkdir -p "$out" build/screenshots-work
cd build/screenshots-work
VOLMI_SCREENSHOTS="$out" QT_QPA_PLATFORM=offscreen ../release/tests/ui/walkthrough_test
ls "$out"
