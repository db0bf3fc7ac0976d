#!/bin/sh
# Installs what is missing, builds, and starts the desktop program on the
# user's program directory (Volmi's folder in the user's data directory,
# made on first start from the bundled data/; the user's own files there are
# never replaced). Options are passed on to the program (--dir DIR).
#
# Where there is no display, it says so and runs the bundled default
# experiment headless instead, showing the progress and the summary of its
# runs. Each such start works in a fresh copy of the bundled data, the first
# free build/run/N, so that nothing made at an earlier start is ever removed.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ] || [ -n "$QT_QPA_PLATFORM" ]; then
  exec build/release/src/ui/volmi "$@"
fi
echo "No display found: running the default experiment headless with volmi-batch." >&2
mkdir -p build/run
n=1
while ! mkdir "build/run/$n" 2>/dev/null; do
  [ -e "build/run/$n" ] || { echo "build/run/$n cannot be made." >&2; exit 1; }
  n=$((n + 1))
done
cp -r data/species data/nests data/private data/exp "build/run/$n/"
echo "Program directory of this start: build/run/$n" >&2
exec build/release/src/batch/volmi-batch --dir "build/run/$n" --seed 1 run exp/default/seed.exp
