#!/bin/sh
# Fuzzes the readers of species, nest and situation files with libFuzzer,
# each for SECONDS (default 60), or only the targets named:
#
#   scripts/fuzz.sh [SECONDS] [species|nest|situation ...]
#
# Installs clang when missing, builds the fuzz preset (build/fuzz), and seeds
# each target's corpus (build/fuzz/corpus/TARGET, kept between runs) with the
# bundled files of its kind and a small situation made from them. A finding
# stops the script with a non-zero status; its input is kept as
# build/fuzz/findings/TARGET-*, and running the target on that file repeats it.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-species nest situation}
scripts/install-deps.sh fuzz
cmake --preset fuzz
cmake --build --preset fuzz

build=build/fuzz
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds/species" "$seeds/nest" "$seeds/situation" "$build/findings"
cp data/species/*.spc tests/fixtures/species/*.spc "$seeds/species/"
cp data/nests/*.nst tests/fixtures/nests/*.nst "$seeds/nest/"
cp data/exp/default/seed.exp "$seeds/situation/default.exp"
cp data/private/*.exp "$seeds/situation/"
# The bundled situations lie in 30 by 30 nests, slow to compute: a small one
# lets the situation reader's mutants run many times faster.
program=$(mktemp -d)
trap 'rm -rf "$program"' EXIT
cp -r data/species data/nests "$program/"
$build/src/batch/volmi-batch --dir "$program" --seed 1 create --species default --nest small \
  --name small --place queen@2,2 --place 'worker*6' --place 'larva@3,3*2' >/dev/null
cp "$program/exp/small/seed.exp" "$seeds/situation/small.exp"

for target in $targets; do
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  echo "fuzzing the $target reader for $seconds s" >&2
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$corpus" "$seeds/$target"
done
