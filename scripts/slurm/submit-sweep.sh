#!/bin/sh
# Submits a sweep to Slurm: a job array of TASKS tasks, one run each
# (sweep-task.sh), and the job that makes the tables once every task has
# ended well (sweep-summary.sh, on afterok; cancelled when a task fails).
# Prints the two job ids.
#
#   submit-sweep.sh TASKS DIR NAME FILE [OPTION...]
#
# TASKS is points x runs, optionally with Slurm's limit of tasks at once
# (18%4); the other arguments are those of sweep-task.sh. The jobs run in
# the current directory, with its environment (VOLMI_BATCH among it), and
# write their logs there; sbatch takes further settings from its own
# variables (SBATCH_PARTITION, SBATCH_TIMELIMIT, SBATCH_ACCOUNT, ...).
set -eu
usage() {
  echo "usage: $0 TASKS DIR NAME FILE [OPTION...]   (TASKS: points x runs, e.g. 18 or 18%4)" >&2
  exit 2
}
[ "$#" -ge 4 ] || usage
tasks=$1
whole() { case $1 in '' | 0* | *[!0-9]*) return 1 ;; esac }
case $tasks in
  *%*) whole "${tasks%%\%*}" || usage; whole "${tasks#*%}" || usage ;;
  *) whole "$tasks" || usage ;;
esac
dir=$2
name=$3
shift 3
here=$(dirname "$0")
# --parsable prints "id" or "id;cluster".
array=$(sbatch --parsable --job-name="volmi-$name" --array="1-$tasks" \
  "$here/sweep-task.sh" "$dir" "$name" "$@")
array=${array%%;*}
# A failed task cancels the summary job instead of leaving it pending.
summary=$(sbatch --parsable --job-name="volmi-$name-summary" --dependency="afterok:$array" \
  --kill-on-invalid-dep=yes "$here/sweep-summary.sh" "$dir" "$name") || {
  echo "$0: the array is job $array, but its summary job could not be submitted" >&2
  exit 1
}
summary=${summary%%;*}
echo "$array $summary"
