#!/bin/bash
# Times the table steps of series of 5, 10 and 20 runs of 100 days that
# record positions every 50 cycles (about 1.7 million rows of positions.csv
# a run): the step of a job array's task (its own run's tables), that of the
# task that ends the last run (the series' tables put together), and
# `export` (every run's tables made again from the data files).
#
#   bench/table_times.sh [BENCH_BUILD_DIR]
#
# BENCH_BUILD_DIR defaults to build/bench (cmake --preset bench). One run of
# 100 days is recorded in a scratch program directory (half a minute), and
# the series are copies of it; all is removed at the end.
set -eu
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/bench}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/prog"
cp -r data/species data/nests data/private data/exp "$work/prog/"
cp -r "$work/prog/exp/default" "$work/prog/exp/one"
"$build/src/batch/volmi-batch" --dir "$work/prog" --seed 1 run exp/one/seed.exp \
    --runs 1 --duration 1250000 --record demography=1000,position=50,taskfreq=12500 --quiet \
    >/dev/null
"$build/bench/table_bench" "$work/prog/exp/one"
