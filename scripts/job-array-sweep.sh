#!/bin/sh
# A sweep of 5 points of 3 runs spread over a job array of 15 tasks with GNU
# parallel, 4 at a time, against the same sweep run by one process with
# --jobs 4: every task must exit with 0, and the two sweep folders must hold
# the same files, tables among them, byte for byte (the date lines of the
# data files aside).
#
#   scripts/job-array-sweep.sh [VOLMI-BATCH]
#
# VOLMI-BATCH defaults to build/release/src/batch/volmi-batch. GNU parallel
# is installed when missing (apt-get, as root).
set -e
cd "$(dirname "$0")/.."
tool=$(realpath "${1:-build/release/src/batch/volmi-batch}")
if ! command -v parallel >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y parallel >/dev/null
  else echo "GNU parallel is missing: sudo apt-get install parallel" >&2; exit 1; fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in together array; do
  mkdir "$work/$side"
  cp -r data/species data/nests data/private data/exp "$work/$side/"
done
sweep="--seed 8 sweep exp/default/seed.exp --name sw --runs 3 --duration 2000
  --record demography=250,taskfreq=500 --set AntAgent.voracity=0.001:0.005:0.001 --quiet"
# shellcheck disable=SC2086
"$tool" --dir "$work/together" $sweep --jobs 4 >/dev/null
# shellcheck disable=SC2086
if seq 1 15 | parallel -j 4 --joblog "$work/joblog" \
    "$tool" --dir "$work/array" $sweep --run {} >/dev/null; then
  echo "every task of the job array exited with 0"
else
  echo "tasks that failed (column Exitval):" >&2
  awk 'NR == 1 || $7 != 0' "$work/joblog" >&2
  exit 1
fi
diff -r -q -x '*.lock' -I '^/Date: ' "$work/together/exp/sw" "$work/array/exp/sw"
echo "the sweep folders are the same, tables and all"
