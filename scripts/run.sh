#!/bin/sh
# Installs what is missing, builds, and runs the bundled default experiment
# headless in a fresh copy of the program directory (build/run), showing the
# progress and the summary of its runs.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
rm -rf build/run
mkdir -p build/run
cp -r data/species data/nests data/private data/exp build/run/
build/release/src/batch/volmi-batch --dir build/run --seed 1 run build/run/exp/default/seed.exp "$@"
