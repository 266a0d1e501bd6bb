#!/usr/bin/env bash
# The job script on a real one-node Slurm cluster: 200 pictures as a 16-task array, every task
# COMPLETED, the merged table byte for byte a single process's, and a task killed mid-way (held
# by strace at a table's rename, then SIGKILLed through scancel) run again with --resume to the
# same table.
#   cluster_test.sh CLI SAMPLES DATA WORK [STRACE]
# Exit status 77: Slurm's packages are not installed (the test is skipped).
set -euo pipefail
cli=$1 samples=$2 data=$3 work=$4 strace=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/pictures" "$work/logs"
# A short path: munged's socket must fit the 108 bytes of a socket address.
cluster=$(mktemp -d "${TMPDIR:-/tmp}/scrivel-slurm.XXXXXX")
finish() {
  local status=$?
  "$here/one_node_cluster.sh" stop "$cluster"
  if [[ $status -ne 0 && $status -ne 77 ]]; then
    for log in "$cluster"/*.log "$work"/logs/*; do
      [[ -f $log ]] && { echo "--- $log:"; tail -n 20 "$log"; }
    done
  fi
  rm -rf "$cluster"
  exit "$status"
}
trap finish EXIT
# A signal ends the script through its EXIT trap too, which stops the cluster.
trap 'echo "FAILED: ended by SIGTERM at line $LINENO" >&2; exit 143' TERM
trap 'echo "FAILED: ended by SIGINT at line $LINENO" >&2; exit 130' INT
trap 'echo "FAILED: ended by SIGHUP at line $LINENO" >&2; exit 129' HUP
# Any command that set -e ends the script on says so, with its line.
trap 'echo "FAILED: line $LINENO: exit status $? of: $BASH_COMMAND" >&2' ERR

status=0
# The cluster stops itself should this script be killed before its trap runs.
SCRIVEL_SLURM_OWNER=$$ "$here/one_node_cluster.sh" start "$cluster" >/dev/null || status=$?
if [[ $status -eq 77 ]]; then
  echo "skipped: Slurm is not installed (munge, slurmctld, slurmd, slurm-client; scripts/deps installs them)"
  exit 77
fi
[[ $status -eq 0 ]] || exit 1
export SLURM_CONF=$cluster/slurm.conf

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Waits up to $2 seconds for the job $1 to leave the queue.
wait_for() {
  local deadline=$((SECONDS + $2))
  while [[ -n $(squeue -h -j "$1" 2>/dev/null) ]]; do
    ((SECONDS < deadline)) || fail "job $1 still queued after $2 s: $(squeue -h -j "$1")"
    sleep 0.2
  done
}

# The states of the job's tasks, "ID STATE EXIT" a line, in the order of the ids.
task_states() {
  scontrol -o show job "$1" | sed -n 's/.*ArrayTaskId=\([0-9]*\) .*JobState=\([A-Z_]*\) .*ExitCode=\([0-9:]*\).*/\1 \2 \3/p' |
    sort -n
}

# 200 pictures of four plots that share one calibration.
kinds=(linear.bmp linear.pcx logy.bmp rotated.bmp)
for i in $(seq 0 199); do
  kind=${kinds[i % 4]}
  cp "$samples/$kind" "$work/pictures/$(printf 'scan%03d' "$i").${kind#*.}"
done
actions="--centroid 135,213 --trace 340,325"
# shellcheck disable=SC2086
"$cli" digitize "$work/pictures" --calibration "$data/linear.scvcal" $actions --format csv --no-shard -o "$work/single" \
  || fail "the single process's run"
"$cli" merge "$work/single" -o "$work/single.csv" || fail "the merge of the single process's run"

submit() {
  SCRIVEL_CLI=$1 SCRIVEL_PICTURES=$work/pictures SCRIVEL_CALIBRATION=$data/linear.scvcal SCRIVEL_ACTIONS=$actions \
    SCRIVEL_OUTPUT=$2 SCRIVEL_SHARDS=${SHARDS:-} SCRIVEL_OPTIONS=${OPTIONS:-} \
    sbatch --parsable --array="$3" --chdir="$work" --output="$work/logs/$4-%a.out" "$here/scrivel-batch.sbatch"
}

job=$(submit "$cli" "$work/array" 0-15 array)
wait_for "$job" 90
states=$(task_states "$job")
want=$(for t in $(seq 0 15); do echo "$t COMPLETED 0:0"; done)
[[ $states == "$want" ]] || fail "the array's tasks:"$'\n'"$states"
"$cli" merge "$work/array" -o "$work/array.csv" || fail "the merge of the array's outputs"
cmp "$work/single.csv" "$work/array.csv" || fail "the array's merged table differs from the single process's"
rows=$(wc -l <"$work/array.csv")
((rows > 200)) || fail "the merged table has $rows lines"

# Task 5 held at its writer's third rename, with two tables written and the third's temporary file
# beside them, then killed by Slurm; SIGKILL leaves no chance to clean up.
if [[ -n $strace ]] && "$strace" -o /dev/null true 2>/dev/null; then
  cat >"$work/held-cli" <<HELD
#!/bin/sh
[ "\$SLURM_ARRAY_TASK_ID" = 5 ] || exec "$cli" "\$@"
exec "$strace" -f -qq -o /dev/null -e trace=rename -e inject=rename:delay_enter=100000000:when=3 "$cli" "\$@"
HELD
  chmod +x "$work/held-cli"
  job=$(submit "$work/held-cli" "$work/killed" 0-15 killed)
  deadline=$((SECONDS + 60))
  until compgen -G "$work/killed/.*.tmp" >/dev/null && [[ $(squeue -h -j "$job" -t running,pending | wc -l) -eq 1 ]]; do
    ((SECONDS < deadline)) || fail "task 5 was not held: $(squeue -h -j "$job")"
    sleep 0.2
  done
  scancel --signal=KILL --full "${job}_5"
  wait_for "$job" 30
  states=$(task_states "$job")
  grep -q '^5 \(CANCELLED\|FAILED\) ' <<<"$states" || fail "the killed task 5:"$'\n'"$states"
  [[ $(grep -c ' COMPLETED 0:0$' <<<"$states") -eq 15 ]] || fail "the other tasks:"$'\n'"$states"
  status=0
  "$cli" merge "$work/killed" -o "$work/killed.csv" 2>"$work/killed-merge.txt" || status=$?
  [[ $status -eq 1 ]] && grep -q 'shards to run again: 5$' "$work/killed-merge.txt" \
    || fail "the merge after the kill (status $status): $(cat "$work/killed-merge.txt")"
  # Run again: shard 5 of 16 alone, keeping its two tables.
  job=$(SHARDS=16 OPTIONS=--resume submit "$cli" "$work/killed" 5 resumed)
  wait_for "$job" 60
  [[ $(task_states "$job") == "5 COMPLETED 0:0" ]] || fail "the resumed task: $(task_states "$job")"
  grep -q '^scrivel-cli: 2 of 13 pictures kept from an earlier run$' "$work/logs/resumed-5.out" \
    || fail "the resumed task's log: $(cat "$work/logs/resumed-5.out")"
  "$cli" merge "$work/killed" -o "$work/killed.csv" || fail "the merge after the resumed task"
  cmp "$work/single.csv" "$work/killed.csv" || fail "the killed and resumed array's table differs from the single process's"
else
  echo "not killed mid-way: strace cannot trace here"
fi
echo "the array's table is the single process's: $rows lines"
