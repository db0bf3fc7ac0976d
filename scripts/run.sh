#!/bin/sh
# Installs what is missing, builds, and starts the desktop program on the
# user's program directory (Volmi's folder in the user's data directory,
# made on first start from the bundled data/; the user's own files there are
# never replaced). Options are passed on to the program (--dir DIR).
#
# Where there is no display, it says so and runs the bundled default
# experiment headless instead, in a fresh copy of the program directory
# (build/run), showing the progress and the summary of its runs.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ] || [ -n "$QT_QPA_PLATFORM" ]; then
  exec build/release/src/ui/volmi "$@"
fi
echo "No display found: running the default experiment headless with volmi-batch." >&2
rm -rf build/run
mkdir -p build/run
cp -r data/species data/nests data/private data/exp build/run/
exec build/release/src/batch/volmi-batch --dir build/run --seed 1 run build/run/exp/default/seed.exp
