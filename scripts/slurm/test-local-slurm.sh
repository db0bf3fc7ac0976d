#!/bin/sh
# Runs the Slurm recipe of this folder on a single-node Slurm started here,
# on localhost: munge, slurmctld and slurmd from Debian's packages
# (installed when missing, as root), started by hand with a key, a
# configuration and state folders of their own in a temporary folder (no
# systemd; processes tracked without cgroups), stopped and removed at the
# end whatever happens. It submits a sweep of 3 x 2 points of 2 runs as an
# array of 12 tasks, two at a time, with a summary job on afterok, waits
# for them, and compares every table of the sweep, byte for byte, with
# those of the same sweep run by one process with --jobs 2. Then a second
# sweep whose task 5 fails: Slurm must cancel its summary, and the same
# command submitted again must make that task's run alone and give the
# tables of the --jobs sweep. The program directory of the arrays has
# quotes, $(...), backquotes and spaces in its name, which no script may
# run as a command.
#
#   scripts/slurm/test-local-slurm.sh [--with-parallel] [VOLMI-BATCH]
#
# VOLMI-BATCH defaults to build/release/src/batch/volmi-batch. When Slurm
# cannot be installed or started, or its node goes down, the test says why
# and runs the same job scripts with GNU parallel instead, comparing the
# same tables (--with-parallel: at once, without trying Slurm). Exits with
# 0 when every check passed, 1 otherwise.
set -eu
with_parallel=""
if [ "${1:-}" = --with-parallel ]; then
  with_parallel=yes
  shift
fi
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$(dirname "$here")")
VOLMI_BATCH=$(realpath "${1:-$repo/build/release/src/batch/volmi-batch}")
export VOLMI_BATCH
test -x "$VOLMI_BATCH" || { echo "no tool at $VOLMI_BATCH" >&2; exit 1; }

say() { echo "slurm test: $*"; }
now() { date +%s; }

work=$(mktemp -d /tmp/volmi-slurm.XXXXXX)
chmod 755 "$work" # munged wants its socket's folders open to all
policy_made=""
array_job=""
summary_job=""

# Whether process $1 is one of those this test started: its command line
# names the test's folder.
ours() {
  [ -r "/proc/$1/cmdline" ] && tr '\0' '\n' <"/proc/$1/cmdline" | grep -qF "$work"
}

# Ends the daemon whose pid file is $1, when it is ours: sends it the
# signals $2, $3, ... one after another, each after five seconds in which it
# did not end ("" sends none: the daemon was asked to stop already).
stop_daemon() {
  pid=$(cat "$1" 2>/dev/null) || return 0
  shift
  for signal in "$@"; do
    [ -n "$signal" ] && ours "$pid" && kill "-$signal" "$pid" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      ours "$pid" || return 0
      sleep 0.5
    done
  done
}

# Cancels the jobs submitted, if any, and waits up to half a minute for
# those running to end.
cancel_jobs() {
  [ -n "$array_job" ] || return 0
  scancel "$array_job" "$summary_job" 2>/dev/null || true
  for _ in $(seq 30); do
    [ -z "$(squeue -h -j "$array_job,$summary_job" -t running 2>/dev/null)" ] && return 0
    sleep 1
  done
}

cleanup() {
  if [ -f "$work/run/slurmctld.pid" ]; then
    cancel_jobs
    scontrol shutdown >/dev/null 2>&1 || true
  fi
  for daemon in slurmd slurmctld; do stop_daemon "$work/run/$daemon.pid" "" TERM KILL; done
  stop_daemon "$work/run/munged.pid" TERM KILL
  [ -n "$policy_made" ] && rm -f /usr/sbin/policy-rc.d
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 141' PIPE
trap 'exit 143' TERM

# Installs the packages missing among those that give the commands
# $2, $3, ... (each as "command:package"); $1 names them in messages. Sets
# why and fails when they cannot be had.
install_for() {
  what=$1
  shift
  missing=""
  for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null && continue
    case "$missing " in *" ${pair#*:} "*) ;; *) missing="$missing ${pair#*:}" ;; esac
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    why="$what is not installed and this is not root (sudo apt-get install$missing)"
    return 1
  fi
  # The packages' own services are not started: this test starts its own.
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
    chmod 755 /usr/sbin/policy-rc.d
    policy_made=yes
  fi
  start=$(now)
  # shellcheck disable=SC2086
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing \
      >"$work/apt.log" 2>&1; then
    apt-get update -qq >>"$work/apt.log" 2>&1 || true
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing \
      >>"$work/apt.log" 2>&1 || why="apt-get install$missing failed: $(tail -n 1 "$work/apt.log")"
  fi
  [ -n "$policy_made" ] && rm -f /usr/sbin/policy-rc.d && policy_made=""
  [ -z "${why:-}" ] || return 1
  say "installed$missing in $(($(now) - start)) s"
}

# Two free TCP ports on the loopback, for slurmctld and slurmd.
free_ports() {
  python3 -c 'import socket
s = [socket.socket() for _ in range(2)]
for one in s: one.bind(("127.0.0.1", 0))
print(*(one.getsockname()[1] for one in s))'
}

write_slurm_conf() {
  cat >"$work/slurm.conf" <<EOF
ClusterName=volmi-test
SlurmctldHost=localhost
SlurmctldPort=$1
SlurmdPort=$2
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/run/munge.socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/run/slurmctld.pid
SlurmdPidFile=$work/run/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerParameters=bf_interval=1
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SwitchType=switch/none
ReturnToService=2
MinJobAge=600
# Three CPUs, whatever the machine has: two for the array's tasks (it runs
# two at a time) and one free, on which a summary job that did not wait
# for them would start at once.
SlurmdParameters=config_overrides
NodeName=localhost NodeAddr=127.0.0.1 CPUs=3 State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
}

# The last line of the first of the logs $1, $2, ... that is not empty, for
# a message.
last_line() {
  for log in "$@"; do
    [ -s "$log" ] && { tail -n 1 "$log"; return; }
  done
  echo "(nothing in its log)"
}

# Starts munged, slurmctld and slurmd; sets why and fails when one does not
# come up, or when the node does not become idle within a minute.
start_slurm() {
  install_for "Slurm" slurmctld:slurmctld slurmd:slurmd sbatch:slurm-client \
    munged:munge mungekey:munge || return 1
  mkdir -m 700 "$work/munge"
  mkdir -m 755 "$work/run"
  mkdir "$work/log" "$work/state" "$work/spool"
  mungekey --create --keyfile="$work/munge/munge.key" 2>"$work/log/mungekey.log" ||
    { why="mungekey could not make a key: $(last_line "$work/log/mungekey.log")"; return 1; }
  munged --key-file="$work/munge/munge.key" --socket="$work/run/munge.socket" \
    --pid-file="$work/run/munged.pid" --seed-file="$work/munge/munged.seed" \
    --log-file="$work/log/munged.log" 2>"$work/log/munged.err" ||
    { why="munged did not start: $(last_line "$work/log/munged.err" "$work/log/munged.log")"; return 1; }
  # shellcheck disable=SC2046
  write_slurm_conf $(free_ports)
  export SLURM_CONF="$work/slurm.conf"
  # sbatch's settings of the caller's cluster (a partition, an account)
  # have no place on this one.
  for setting in $(env | sed -n 's/^\(SBATCH_[A-Z_]*\)=.*/\1/p'); do unset "$setting"; done
  slurmctld -f "$SLURM_CONF" 2>"$work/log/slurmctld.err" ||
    { why="slurmctld did not start: $(last_line "$work/log/slurmctld.err" "$work/log/slurmctld.log")"; return 1; }
  slurmd -f "$SLURM_CONF" -N localhost 2>"$work/log/slurmd.err" ||
    { why="slurmd did not start: $(last_line "$work/log/slurmd.err" "$work/log/slurmd.log")"; return 1; }
  for _ in $(seq 60); do
    state=$(sinfo -h -N -n localhost -o %T 2>/dev/null || true)
    [ "$state" = idle ] && return 0
    sleep 1
  done
  why="the node did not become idle within a minute (state: ${state:-none}); slurmctld: $(last_line "$work/log/slurmctld.log"); slurmd: $(last_line "$work/log/slurmd.log")"
  return 1
}

# The state, exit code, start and end of each task of job $1, one line
# each.
job_states() {
  scontrol -o show job "$1" | tr ' ' '\n' |
    awk -F= '$1 == "JobId" { id = $2 } $1 == "ArrayJobId" { id = $2 } $1 == "ArrayTaskId" { id = id "_" $2 }
             $1 == "JobState" { state = $2 } $1 == "ExitCode" { code = $2 } $1 == "StartTime" { start = $2 }
             $1 == "EndTime" { print id, state, code, start, $2 }'
}

# The state and exit code each job of the array $1 and its summary $2
# should end with: every task COMPLETED with 0 and the summary too, or,
# when failing_task names a task, that one FAILED with 3 and the summary
# CANCELLED by Slurm, as its dependency can no longer be met.
expected_states() {
  for k in $(seq 1 "$tasks"); do
    if [ "$k" = "$failing_task" ]; then echo "$1_$k FAILED 3:0"; else echo "$1_$k COMPLETED 0:0"; fi
  done
  if [ -n "$failing_task" ]; then echo "$2 CANCELLED 0:0"; else echo "$2 COMPLETED 0:0"; fi
}

# Submits the sweep $1 as an array and its summary, and waits for them (ten
# minutes at most). Fails when a job did not end as it should, or the
# summary started before the last task ended; when the node goes down,
# cancels them and sets why.
sweep_with_slurm() {
  name=$1
  shift
  mkdir -p "$work/jobs"
  ids=$(cd "$work/jobs" && "$here/submit-sweep.sh" "$tasks%$at_once" "$array_dir" "$name" "$@")
  array_job=${ids% *}
  summary_job=${ids#* }
  say "submitted the array as job $array_job and the summary as job $summary_job ($(scontrol -o show job "$summary_job" | grep -o 'Dependency=[^ ]*'))"
  start=$(now)
  while :; do
    state=$(squeue -h -t all -j "$summary_job" -o '%T %r' 2>/dev/null || true)
    case $state in
      "PENDING DependencyNeverSatisfied") break ;;
      PENDING* | RUNNING* | CONFIGURING* | COMPLETING* | "") ;;
      *) break ;;
    esac
    node=$(sinfo -h -N -n localhost -o '%T %E' 2>/dev/null || true)
    case $node in
      down* | drain* | fail*)
        why="the node went down while the jobs waited: $node"
        cancel_jobs
        return 0
        ;;
    esac
    if [ $(($(now) - start)) -gt 600 ]; then
      say "the jobs did not end within ten minutes"
      break
    fi
    sleep 1
  done
  say "the jobs ended after $(($(now) - start)) s:"
  job_states "$array_job" | sort -t_ -k2n >"$work/states"
  job_states "$summary_job" >>"$work/states"
  sed 's/^/  /' "$work/states"
  expected_states "$array_job" "$summary_job" >"$work/expected"
  if ! cut -d' ' -f1-3 "$work/states" | cmp -s - "$work/expected"; then
    say "the jobs did not end as they should have (left: as they ended, right: as they should):"
    cut -d' ' -f1-3 "$work/states" | diff - "$work/expected" || true
    grep -v ' COMPLETED 0:0 ' "$work/states" | while read -r id _; do
      echo "== slurm-$id.out"
      cat "$work/jobs/slurm-$id.out" 2>/dev/null || echo "(none)"
    done
    echo "== slurmctld's log"
    tail -n 20 "$work/log/slurmctld.log"
    return 1
  fi
  if [ -n "$failing_task" ]; then
    say "task $failing_task failed and Slurm cancelled the summary"
    return 0
  fi
  # The times are written alike (2027-01-03T04:05:06): compared as text.
  last_end=$(grep -v "^$summary_job " "$work/states" | cut -d' ' -f5 | sort | tail -n 1)
  summary_start=$(grep "^$summary_job " "$work/states" | cut -d' ' -f4)
  if expr "$summary_start" \< "$last_end" >/dev/null; then
    say "the summary started at $summary_start, before the last task ended ($last_end)"
    return 1
  fi
  say "the summary started at $summary_start, not before the last task ended ($last_end)"
}

# The same job scripts for the sweep $1: the array's tasks run by GNU
# parallel as many at a time as Slurm runs them, with the task number Slurm
# would give them, then the summary if every task exited with 0, as afterok
# would have it. Fails when the tasks did not end as they should.
sweep_with_parallel() {
  name=$1
  shift
  why=""
  install_for "GNU parallel" parallel:parallel || { say "$why"; return 1; }
  mkdir -p "$work/jobs"
  # -q: each argument is passed as it is, never through a shell.
  (cd "$work/jobs" && seq 1 "$tasks" | parallel -q -j "$at_once" --joblog "$work/joblog" \
    env SLURM_ARRAY_TASK_ID={} "$here/sweep-task.sh" "$array_dir" "$name" "$@" >tasks.out 2>&1) || true
  failed=$(awk 'NR > 1 && $7 != 0 { print $1 ":" $7 }' "$work/joblog" | tr '\n' ' ')
  if [ "$failed" != "${failing_task:+$failing_task:3 }" ]; then
    say "the tasks that failed (task:exit status) are '$failed', not '${failing_task:+$failing_task:3 }':"
    cat "$work/jobs/tasks.out"
    return 1
  fi
  if [ -n "$failing_task" ]; then
    say "task $failing_task failed, the others exited with 0; no summary"
    return 0
  fi
  say "every task of the array exited with 0"
  (cd "$work/jobs" && "$here/sweep-summary.sh" "$array_dir" "$name" >summary.out)
  say "the summary exited with 0"
}

# Compares every table (CSV file) of the sweep $1 with its namesake in the
# sweep $2, byte for byte; the sweep's runs.csv must hold every run.
compare_tables() {
  (cd "$1" && find . -name '*.csv' | sort) >"$work/tables"
  count=0
  differ=0
  while read -r table; do
    count=$((count + 1))
    if ! cmp -s "$1/$table" "$2/$table"; then
      differ=$((differ + 1))
      say "differs: ${table#./}"
      diff "$1/$table" "$2/$table" | head -n 6 || true
    fi
  done <"$work/tables"
  rows=$(($(wc -l <"$1/runs.csv") - 1))
  if [ "$rows" -ne "$tasks" ]; then
    say "the sweep's runs.csv holds $rows runs instead of $tasks"
    return 1
  fi
  [ "$differ" -eq 0 ] || return 1
  say "all $count tables are the same, byte for byte"
}

# The tables compared last, a line per folder.
list_tables() {
  sed 's|^\./||; s|^[^/]*$|sweep/&|' "$work/tables" |
    awk -F/ '$1 != folder { if (folder) print line; folder = $1; line = "  " $1 ":" }
             { line = line " " $2 } END { print line }'
}

# The array's tasks and its summary, with Slurm or GNU parallel.
sweep_as_array() {
  if [ -n "$with_parallel" ]; then
    sweep_with_parallel "$@"
  else
    sweep_with_slurm "$@"
  fi
}

# Fails when a folder's name was run as a command or a table of the sweep
# $1 differs from the --jobs sweep's.
check_array() {
  if [ -n "$(find "$work" -name injected)" ]; then
    say "a folder's name was run as a command"
    return 1
  fi
  compare_tables "$work/together/exp/$1" "$array_dir/exp/$1"
}

tasks=12
at_once=2
failing_task=""
set -- exp/default/seed.exp --seed 8 --runs 2 --duration 3000 \
  --record demography=250,taskfreq=500 \
  --set AntAgent:cureEgg.weight=0.2,0.5,0.9 --set AntAgent.voracity=0.001,0.004
array_dir="$work/array/it's a \"study\" \$(touch injected) \`touch injected\`"
for side in "$work/together" "$array_dir"; do
  mkdir -p "$side"
  cp -r "$repo/data/species" "$repo/data/nests" "$repo/data/private" "$repo/data/exp" "$side/"
done
for name in sw sf; do
  "$VOLMI_BATCH" --dir "$work/together" sweep "$@" --name "$name" --jobs 2 --quiet >/dev/null
done
say "the sweeps sw and sf ran with --jobs 2: 6 points of 2 runs each"

why=""
how="the Slurm array"
if [ -n "$with_parallel" ]; then
  say "Slurm not tried (--with-parallel)"
elif start_slurm; then
  say "Slurm $(sinfo -V | cut -d' ' -f2) runs on localhost: $(sinfo -h -o '%P %D node(s), %c CPUs, %T')"
  why=""
  sweep_with_slurm sw "$@"
  [ -z "$why" ] || { say "Slurm stopped: $why"; with_parallel=yes; }
else
  say "Slurm cannot run here: $why"
  with_parallel=yes
fi
if [ -n "$with_parallel" ]; then
  say "running the same job scripts with GNU parallel instead"
  rm -rf "$array_dir/exp/sw"
  sweep_with_parallel sw "$@"
  how="the array run by GNU parallel"
fi
check_array sw
list_tables
say "$how and the --jobs 2 sweep give the same tables"

failing_task=5
say "sweep sf: task $failing_task fails, as a task can (the tool it is given exits with 3); then the same command again"
# shellcheck disable=SC2016
printf '#!/bin/sh\n[ "$SLURM_ARRAY_TASK_ID" = %s ] && exit 3\nexec "$VOLMI_BATCH_ITSELF" "$@"\n' \
  "$failing_task" >"$work/failing-tool"
chmod 755 "$work/failing-tool"
export VOLMI_BATCH_ITSELF="$VOLMI_BATCH"
VOLMI_BATCH="$work/failing-tool"
sweep_as_array sf "$@"
VOLMI_BATCH=$VOLMI_BATCH_ITSELF
failing_task=""
touch "$work/before"
sleep 1 # a file written from now on is newer than the mark, even on a file system counting seconds
sweep_as_array sf "$@"
[ -z "$why" ] || { say "Slurm stopped: $why"; exit 1; }
check_array sf
# A run's data files are named NAME.RUN (demograp.001); task 5 is run 1 of
# point 3.
written=$(cd "$array_dir/exp/sf" && find . -type f -name '*.[0-9][0-9][0-9]' -newer "$work/before" | sort)
if [ -z "$written" ] || echo "$written" | grep -qv '^\./p003/[^/]*\.001$'; then
  say "the second submission wrote the data files '$(echo "$written" | tr '\n' ' ')' instead of those of run 1 of point 3 alone"
  exit 1
fi
say "the second submission made the failed task's run alone ($(echo "$written" | sed 's|^\./||' | tr '\n' ' '| sed 's/ $//')), and the tables are those of the --jobs 2 sweep"
