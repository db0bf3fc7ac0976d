#!/bin/bash
# Builds the timed benchmarks (bench/colony_bench.cpp, bench/food_pile_bench.cpp,
# bench/mature_bench.cpp) of the current tree twice, against an older commit's
# core and against the current core, runs the two side by side, taking turns,
# and prints the figures of both with their ratios: time per cycle of the
# mature colony and of the reference colony at 1x to 16x, the cost per agent
# of the 16x colony against the 1x one, the extra cost of food piles of 100
# to 6400 items over a run and per item at 6400 against 100, and the
# environment computation.
#
#   scripts/bench-compare.sh [COMMIT] [--turns N] [--base-largest-pile ITEMS]
#
# COMMIT defaults to main; each program runs N times (default 5), one round
# each, and the medians are compared. --base-largest-pile leaves the older
# core's larger piles out (a core whose piles cost the square of their size
# takes minutes over 6400 items); their rows show "-" for it. Both run on core 1, or on the core
# that BENCH_CORE names (when other work keeps core 1 busy).
set -eu
cd "$(dirname "$0")/.."
tree=$(pwd)

base=main
turns=5
base_largest=6400
while [ $# -gt 0 ]; do
    case $1 in
    --turns) turns=$2; shift 2 ;;
    --base-largest-pile) base_largest=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) base=$1; shift ;;
    esac
done

. scripts/side-by-side.sh
side_by_side volmi-bench
# The older core with this tree's benchmarks.
rm -rf "$work/base-src/bench"
cp -r "$tree/bench" "$work/base-src/bench"
# A header that the benchmarks include and that the older core keeps in
# another folder (before the folders were split by concern) is reached
# through a header of the same path in $work/compat that includes it there;
# the tree finds its own headers first.
grep -ho '#include "[^"]*\.h"' "$tree"/bench/*.cpp "$tree"/bench/*.h | sed 's/#include "\(.*\)"/\1/' |
    sort -u | while read -r header; do
    [ -e "$work/base-src/src/$header" ] || [ -e "$tree/bench/$header" ] && continue
    found=$(cd "$work/base-src/src" && find . -name "$(basename "$header")" | sed 's|^\./||' | head -1)
    [ -n "$found" ] || continue
    mkdir -p "$work/compat/$(dirname "$header")"
    echo "#include \"$found\"" >"$work/compat/$header"
done
build_both "-DVOLMI_BUILD_BENCH=ON -DCMAKE_CXX_FLAGS=-I$work/compat" colony_bench food_pile_bench mature_bench

# One core for both, when the machine lets the script choose.
pin=""
command -v taskset >/dev/null && pin="taskset -c ${BENCH_CORE:-1}"

for turn in $(seq "$turns"); do
    echo "turn $turn of $turns" >&2
    for side in base tree; do
        largest=6400
        [ $side = base ] && largest=$base_largest
        $pin "$work/$side/bench/colony_bench" --rounds 1 >>"$work/$side.colony"
        $pin "$work/$side/bench/food_pile_bench" --rounds 1 --largest "$largest" >>"$work/$side.food"
        $pin "$work/$side/bench/mature_bench" --rounds 1 >>"$work/$side.mature"
    done
done

# The median of the second field of the lines starting with that key; empty
# when there is none.
median() { # file, key
    awk -v key="$2" '$1 == key { print $2 }' "$1" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

row() { # label, base value (may be empty), tree value, wanted
    awk -v l="$1" -v a="$2" -v b="$3" -v w="$4" 'BEGIN {
        if (a == "") printf "%-46s %12s %12.3f %9s   %s\n", l, "-", b, "-", w
        else printf "%-46s %12.3f %12.3f %9.3f   %s\n", l, a, b, b / a, w }'
}

for side in base tree; do
    for scale in 1 2 4 8 16; do
        eval "${side}_x$scale=$(median "$work/$side.colony" "colony_${scale}x")"
    done
    eval "${side}_agents=$(median "$work/$side.colony" colony_16x_per_agent_over_1x)"
    # A pile's figure is its extra cost over the nest without one.
    for items in 100 400 1600 6400; do
        eval "${side}_pile$items=$(median "$work/$side.food" "food_pile_$items")"
    done
    eval "${side}_pile=$(awk -v a="$(eval echo "\$${side}_pile100")" \
        -v b="$(eval echo "\$${side}_pile6400")" 'BEGIN { if (b != "") print (b / 6400) / (a / 100) }')"
    eval "${side}_start=$(median "$work/$side.mature" mature_start)"
    eval "${side}_run=$(median "$work/$side.mature" mature_run)"
    eval "${side}_env=$(median "$work/$side.colony" compute_environment)"
done

echo
echo "median of $turns turns; base $base ($(git rev-parse --short "$base")), now the current tree"
printf "%-46s %12s %12s %9s   %s\n" case base now now/base wanted
row "mature colony, us per cycle, first 20000" "$base_start" "$tree_start" ""
row "mature colony, us per cycle, 200000 cycles" "$base_run" "$tree_run" "now/base <= 0.33"
row "reference colony 1x, us per cycle" "$base_x1" "$tree_x1" "now/base <= 0.25"
for scale in 2 4 8 16; do
    base_value=base_x$scale tree_value=tree_x$scale
    row "colony ${scale}x, us per cycle" "${!base_value}" "${!tree_value}" ""
done
row "16x cost per agent over 1x" "$base_agents" "$tree_agents" "now <= 1.4"
for items in 100 400 1600 6400; do
    base_value=base_pile$items tree_value=tree_pile$items
    row "food pile $items items, extra us per cycle" "${!base_value}" "${!tree_value}" ""
done
row "extra cost per item, 6400 items over 100" "$base_pile" "$tree_pile" "now <= 1.5"
row "computeEnvironment 30x30, ms" "$base_env" "$tree_env" "keep"
