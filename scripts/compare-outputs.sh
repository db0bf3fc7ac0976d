#!/bin/bash
# Runs the bundled experiments (default, mature, founding, dominance) over
# their whole duration with the command-line tool of an older commit and with
# that of the current tree, from the same input files (this tree's data/) and
# the same seed, and compares every file of each experiment's directory byte
# for byte (the files of its runs' tables included), the manifest, the
# command log, the date lines and the tool's version aside. Each experiment
# runs twice: recording what its file says, and recording every kind of data
# often.
#
#   scripts/compare-outputs.sh [COMMIT] [--runs N] [--seed S] [--duration C]
#
# COMMIT defaults to main. --duration shortens every run (for a quick look);
# tests/batch/determinism_test.cpp is the short form that CI runs.
# Exit status 0 when every file is the same, 1 otherwise.
set -eu
cd "$(dirname "$0")/.."
tree=$(pwd)

base=main
runs=1
seed=1
duration=
while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --duration) duration="--duration $2"; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) base=$1; shift ;;
    esac
done

# The tool alone: no tests, no desktop program.
. scripts/side-by-side.sh
side_by_side volmi-compare
build_both "" volmi-batch

every="situation=10000,demography=1000,position=1000,currtask=1000,taskfreq=10000,hierarchy=1000,history=1000"
experiments="exp/default/seed.exp:default private/mature.exp:mature private/founding.exp:founding private/dominanc.exp:dominanc"

# One run of the series of an experiment in a program directory of its own.
run() { # tool, program directory, file, name, extra options
    tool=$1 dir=$2 file=$3 name=$4
    shift 4
    mkdir -p "$dir"
    cp -r "$tree/data/species" "$tree/data/nests" "$tree/data/private" "$tree/data/exp" "$dir"
    # shellcheck disable=SC2086
    "$tool" --dir "$dir" --seed "$seed" run "$dir/$file" --name "$name" --runs "$runs" \
        --jobs 4 --quiet --overwrite $duration "$@" >"$dir.out" 2>&1
}

for recording in own every; do
    for entry in $experiments; do
        file=${entry%%:*} name=${entry##*:}
        for side in base tree; do
            if [ $recording = every ]; then
                run "$work/$side/src/batch/volmi-batch" "$work/$recording/$side/$name" \
                    "$file" "$name" --record "$every" &
            else
                run "$work/$side/src/batch/volmi-batch" "$work/$recording/$side/$name" \
                    "$file" "$name" &
            fi
        done
    done
done
wait

# A file as compared: without its date lines, and with the tool's version
# (which names the commit it was built from) written as VERSION.
normalised() {
    grep -v '^/Date: ' "$1" | sed -E 's/[0-9]+\.[0-9]+\.[0-9]+\+([0-9a-f]{12}|unknown)(\.modified)?/VERSION/g'
}

status=0
for recording in own every; do
    for entry in $experiments; do
        name=${entry##*:}
        a=$work/$recording/base/$name/exp/$name
        b=$work/$recording/tree/$name/exp/$name
        files=0 differ=""
        while IFS= read -r leaf; do
            # The manifest and the command log name the tool's path and times.
            case $leaf in manifest* | commands.txt) continue ;; esac
            files=$((files + 1))
            if ! cmp -s "$a/$leaf" "$b/$leaf" &&
                ! cmp -s <(normalised "$a/$leaf") <(normalised "$b/$leaf") 2>/dev/null; then
                differ="$differ $leaf"
            fi
        done < <(cd "$a" && find . -type f | sed 's|^\./||' | sort)
        while IFS= read -r leaf; do
            case $leaf in manifest* | commands.txt) continue ;; esac
            [ -e "$a/$leaf" ] || differ="$differ $leaf(new)"
        done < <(cd "$b" && find . -type f | sed 's|^\./||' | sort)
        if [ -n "$differ" ]; then
            echo "$name ($recording recording): DIFFERENT:$differ"
            status=1
        else
            echo "$name ($recording recording): $files files identical"
        fi
    done
done
exit $status
