#!/bin/bash
# Builds the timed benchmarks (bench/colony_bench.cpp, bench/food_pile_bench.cpp)
# of the current tree twice, against an older commit's core and against the
# current core, runs the two side by side, taking turns, and prints the
# figures of both with their ratios: time per cycle of the reference colony,
# the 8x colony against the 1x one, the cost per item of a food-pile
# decrement at 1600 items against 100, and the environment computation.
#
#   scripts/bench-compare.sh [COMMIT] [--turns N]
#
# COMMIT defaults to main; each program runs N times (default 5), one round
# each, and the medians are compared. Both run on core 1, or on the core
# that BENCH_CORE names (when other work keeps core 1 busy).
set -eu
cd "$(dirname "$0")/.."
tree=$(pwd)

base=main
turns=5
while [ $# -gt 0 ]; do
    case $1 in
    --turns) turns=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) base=$1; shift ;;
    esac
done

. scripts/side-by-side.sh
side_by_side volmi-bench
# The older core with this tree's benchmarks.
rm -rf "$work/base-src/bench"
cp -r "$tree/bench" "$work/base-src/bench"
build_both -DVOLMI_BUILD_BENCH=ON colony_bench food_pile_bench

# One core for both, when the machine lets the script choose.
pin=""
command -v taskset >/dev/null && pin="taskset -c ${BENCH_CORE:-1}"

for turn in $(seq "$turns"); do
    echo "turn $turn of $turns" >&2
    for side in base tree; do
        $pin "$work/$side/bench/colony_bench" --rounds 1 >>"$work/$side.colony"
        $pin "$work/$side/bench/food_pile_bench" --rounds 1 >>"$work/$side.food"
    done
done

# The median of the second field of the lines starting with that key.
median() { # file, key
    awk -v key="$2" '$1 == key { print $2 }' "$1" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

row() { # label, base value, tree value, wanted
    awk -v l="$1" -v a="$2" -v b="$3" -v w="$4" \
        'BEGIN { printf "%-44s %12.3f %12.3f %9.3f   %s\n", l, a, b, b / a, w }'
}

for side in base tree; do
    one=$(median "$work/$side.colony" colony_1x)
    eight=$(median "$work/$side.colony" colony_8x)
    small=$(median "$work/$side.food" food_pile_100)
    large=$(median "$work/$side.food" food_pile_1600)
    eval "${side}_one=$one ${side}_eight=$eight"
    eval "${side}_ratio=$(awk -v a="$one" -v b="$eight" 'BEGIN { print b / a }')"
    eval "${side}_mid=$(median "$work/$side.food" food_pile_400)"
    eval "${side}_small=$small ${side}_large=$large"
    eval "${side}_pile=$(awk -v a="$small" -v b="$large" 'BEGIN { print (b / 1600) / (a / 100) }')"
    eval "${side}_env=$(median "$work/$side.colony" compute_environment)"
done

echo
echo "median of $turns turns; base $base ($(git rev-parse --short "$base")), now the current tree"
printf "%-44s %12s %12s %9s   %s\n" case base now now/base wanted
row "reference colony 1x, us per cycle" "$base_one" "$tree_one" "now/base <= 0.333"
row "colony 8x, us per cycle" "$base_eight" "$tree_eight" ""
row "8x time per cycle over 1x" "$base_ratio" "$tree_ratio" "now <= 8.5"
row "food pile 100 items, us per decrement" "$base_small" "$tree_small" ""
row "food pile 400 items, us per decrement" "$base_mid" "$tree_mid" ""
row "food pile 1600 items, us per decrement" "$base_large" "$tree_large" ""
row "cost per item, 1600 items over 100" "$base_pile" "$tree_pile" "now <= 1.3"
row "computeEnvironment 30x30, ms" "$base_env" "$tree_env" "keep"
