#!/bin/sh
#SBATCH --job-name=volmi-sweep
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
# One task of a job array over a sweep: task K runs run K of the sweep,
# K = (point - 1) x runs + run, so the array covers 1 to points x runs.
#
#   sbatch --array=1-TASKS sweep-task.sh DIR NAME FILE [OPTION...]
#
# DIR is the program directory (shared by the nodes), NAME the sweep's
# folder under DIR/exp/, FILE the seed or predefined file swept and the
# OPTIONs those of `volmi-batch sweep` (give --seed: every task must draw
# the same runs). VOLMI_BATCH names the tool (default: volmi-batch on the
# PATH). Outside Slurm, set SLURM_ARRAY_TASK_ID to K. A task whose run went
# well exits with 0, also while the sweep's tables wait for other tasks.
# The task runs with --resume: run again (a task requeued after a node's
# failure, or the array submitted again after a fault was mended), it makes
# its run only if that has not ended, and exits with 0 if it has.
set -eu
if [ "$#" -lt 3 ]; then
  echo "usage: sbatch --array=1-TASKS $0 DIR NAME FILE [OPTION...]" >&2
  exit 2
fi
dir=$1
name=$2
file=$3
shift 3
exec "${VOLMI_BATCH:-volmi-batch}" --dir="$dir" sweep "$file" --name="$name" "$@" \
  --run "${SLURM_ARRAY_TASK_ID:?is not set: run this script as a task of a job array}" --resume --quiet
