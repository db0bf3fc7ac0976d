#!/bin/sh
#SBATCH --job-name=volmi-summary
#SBATCH --ntasks=1
# The tables of a sweep whose runs a job array made: every point's and the
# sweep's, made again from the files the tasks wrote.
#
#   sbatch --dependency=afterok:ARRAYJOB sweep-summary.sh DIR NAME
#
# DIR and NAME are those given to sweep-task.sh; VOLMI_BATCH names the tool
# (default: volmi-batch on the PATH).
set -eu
if [ "$#" -ne 2 ]; then
  echo "usage: sbatch --dependency=afterok:ARRAYJOB $0 DIR NAME" >&2
  exit 2
fi
exec "${VOLMI_BATCH:-volmi-batch}" --dir="$1" summary "exp/$2"
