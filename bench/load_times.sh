#!/bin/bash
# Times how long volmi-batch takes to load a large situation and run one
# cycle, at 5 000, 10 000 and 20 000 workers on the default nest, and how
# soon it exits after a SIGTERM sent while the largest one loads.
#
#   bench/load_times.sh [VOLMI_BATCH]
#
# VOLMI_BATCH defaults to build/release/src/batch/volmi-batch. The seeds are
# made with `create` in a scratch program directory, removed at the end.
set -eu
cd "$(dirname "$0")/.."
tool=$(realpath "${1:-build/release/src/batch/volmi-batch}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/prog"
cp -r data/species data/nests data/private data/exp "$work/prog/"

seed() { # NAME WORKERS: a queen and that many workers at random open places
    local places=() left=$2
    while [ "$left" -gt 0 ]; do
        local n=$((left > 10000 ? 10000 : left))
        places+=(--place "worker*$n")
        left=$((left - n))
    done
    "$tool" --dir "$work/prog" create --species default --nest default --name "$1" \
        --place queen@15,15 "${places[@]}" --duration 10 --repeat 1 \
        --record demography=1 >/dev/null
}

now() { date +%s.%N; }

for workers in 5000 10000 20000; do
    seed "w$workers" "$workers"
    start=$(now)
    "$tool" --dir "$work/prog" --seed 1 run "exp/w$workers/seed.exp" --max-cycles 1 \
        --overwrite --quiet >/dev/null
    echo "$workers workers: $(echo "$(now) - $start" | bc) s to load and run one cycle"
done

"$tool" --dir "$work/prog" --seed 1 run exp/w20000/seed.exp --max-cycles 1 --overwrite \
    --quiet >/dev/null 2>&1 &
pid=$!
sleep 2
kill -TERM "$pid"
sent=$(now)
status=0
wait "$pid" || status=$?
echo "SIGTERM 2 s into the load of 20000 workers: exit $status $(echo "$(now) - $sent" | bc) s later"
