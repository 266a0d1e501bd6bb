#!/usr/bin/env bash
# A one-node Slurm cluster in a scratch folder, for the tests and the benchmark: munged, slurmctld
# and slurmd from Debian's packages, bound to 127.0.0.1 on free ports, run as the calling user
# (root in CI), their output in log files so that no daemon holds the caller's pipes.
#
#   one_node_cluster.sh start DIR   configures DIR, starts the daemons, waits for the node to be idle;
#                                   prints the SLURM_CONF line to source
#   one_node_cluster.sh stop DIR    stops the daemons by the process ids start kept in DIR
# The node has the CPUs `slurmd -C` finds, or SCRIVEL_SLURM_CPUS when that is fewer. With
# SCRIVEL_SLURM_OWNER set to a process id, the cluster stops itself once that process is gone, so
# that a test killed by its time limit leaves no daemon behind.
#
# Exit status 77 from start: the packages are not installed (the caller skips); 1: they are, and
# the cluster did not come up (the logs' last lines are printed).
set -uo pipefail

command=${1:-}
dir=${2:-}
if [[ -z $command || -z $dir ]]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi

stop() {
  local name pid
  # The watcher first, unless it is the one stopping the cluster.
  if [[ -f $dir/watcher.pid ]]; then
    pid=$(<"$dir/watcher.pid")
    rm -f "$dir/watcher.pid"
    [[ $pid =~ ^[0-9]+$ && $pid != "${SCRIVEL_SLURM_WATCHER:-}" ]] && kill "$pid" 2>/dev/null
  fi
  # Jobs still running end first, through the controller, so that no job step outlives the cluster.
  if [[ -f $dir/slurmctld.pid && -f $dir/slurm.conf ]]; then
    SLURM_CONF=$dir/slurm.conf scancel --full --quiet --partition=batch 2>/dev/null || true
    for _ in $(seq 50); do
      [[ -z $(SLURM_CONF=$dir/slurm.conf squeue -h -t running,completing 2>/dev/null) ]] && break
      sleep 0.1
    done
  fi
  # slurmd before slurmctld before munged: each needs the one after it to end cleanly.
  for name in slurmd slurmctld munged; do
    [[ -f $dir/$name.pid ]] || continue
    pid=$(<"$dir/$name.pid")
    rm -f "$dir/$name.pid"
    [[ $pid =~ ^[0-9]+$ ]] || continue
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  done
  return 0
}

if [[ $command == stop ]]; then
  stop
  exit 0
fi
[[ $command == start ]] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

for program in munged mungekey slurmctld slurmd sbatch squeue scontrol; do
  if ! command -v "$program" >/dev/null && [[ ! -x /usr/sbin/$program ]]; then
    echo "no $program: the packages munge, slurmctld, slurmd and slurm-client are not installed" >&2
    exit 77
  fi
done
export PATH=$PATH:/usr/sbin

fail() {
  echo "the one-node cluster did not come up: $1" >&2
  for log in munged slurmctld slurmd; do
    [[ -f $dir/$log.log ]] && { echo "--- $log.log:" >&2; tail -n 15 "$dir/$log.log" >&2; }
  done
  stop
  exit 1
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

rm -rf "$dir"
mkdir -p "$dir/state" "$dir/spool" "$dir/munge"
chmod 700 "$dir/munge"
user=$(id -un)

# munged: its own key, socket and files, so that a system munged (a package's post-install script
# may have started one) is neither used nor disturbed.
mungekey --create --keyfile="$dir/munge/munge.key" >/dev/null 2>&1 \
  || dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$dir/munge/munge.key"
# Each daemon in a session of its own (setsid execs in place, so $! is the daemon's id): none of
# them can signal the caller's process group, nor be signalled with it.
setsid munged --foreground --force --socket="$dir/munge/socket" --key-file="$dir/munge/munge.key" \
  --pid-file="$dir/munge/munged.pidfile" --log-file="$dir/munged.log" --seed-file="$dir/munge/seed" \
  </dev/null >>"$dir/munged.log" 2>&1 &
echo $! >"$dir/munged.pid"
for _ in $(seq 50); do
  [[ -S $dir/munge/socket ]] && break
  sleep 0.1
done
[[ -S $dir/munge/socket ]] || fail "munged made no socket"

# The node's size as slurmd itself sees it, so that the cluster fits whatever machine runs it.
node=$(slurmd -C 2>/dev/null | head -n 1)
cpus=$(sed -n 's/.*CPUs=\([0-9]*\).*/\1/p' <<<"$node")
memory=$(slurmd -C 2>/dev/null | sed -n 's/.*RealMemory=\([0-9]*\).*/\1/p')
[[ -n $cpus ]] || fail "slurmd -C gave no CPU count: $node"
# A smaller node than the machine, to see how the batch runs on one (SCRIVEL_SLURM_CPUS=2).
if [[ -n ${SCRIVEL_SLURM_CPUS:-} ]] && ((SCRIVEL_SLURM_CPUS < cpus)); then
  cpus=$SCRIVEL_SLURM_CPUS
fi

ctld_port=$(free_port)
slurmd_port=$(free_port)
cat >"$dir/slurm.conf" <<CONF
ClusterName=scrivel
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool/%n
SlurmctldPidFile=$dir/slurmctld.pidfile
SlurmdPidFile=$dir/slurmd.pidfile
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
SlurmctldParameters=enable_configless
# A job's processes by their process group, not by a walk of the process tree from its first
# task's id: once that process has ended its id may be another program's (ids wrap quickly on a
# busy machine), and the walk would then signal that program and all its children.
ProctrackType=proctrack/pgid
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
# Without it the tasks of an array start in rounds 3 s apart, the default delay for batch jobs.
SchedulerParameters=batch_sched_delay=0
ReturnToService=2
MaxArraySize=10001
MinJobAge=300
KillWait=5
InactiveLimit=0
SlurmdTimeout=60
NodeName=scrivel-node NodeHostname=$(hostname) NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=${memory:-1000} State=UNKNOWN
PartitionName=batch Nodes=scrivel-node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$dir/slurm.conf

setsid slurmctld -D -i -f "$dir/slurm.conf" </dev/null >>"$dir/slurmctld.out" 2>&1 &
echo $! >"$dir/slurmctld.pid"
setsid slurmd -D -N scrivel-node -f "$dir/slurm.conf" </dev/null >>"$dir/slurmd.out" 2>&1 &
echo $! >"$dir/slurmd.pid"

for _ in $(seq 150); do
  state=$(sinfo -h -n scrivel-node -o %t 2>/dev/null || true)
  [[ $state == idle ]] && break
  for name in slurmctld slurmd munged; do
    kill -0 "$(<"$dir/$name.pid")" 2>/dev/null || fail "$name ended (node state: ${state:-none})"
  done
  sleep 0.2
done
[[ $state == idle ]] || fail "the node is ${state:-unknown}, not idle, after 30 s"
if [[ -n ${SCRIVEL_SLURM_OWNER:-} ]]; then
  # shellcheck disable=SC2016
  SCRIVEL_SLURM_OWNER=$SCRIVEL_SLURM_OWNER setsid bash -c \
    'export SCRIVEL_SLURM_WATCHER=$$; while kill -0 "$SCRIVEL_SLURM_OWNER" 2>/dev/null; do sleep 1; done; exec "$0" stop "$1"' \
    "$0" "$dir" </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/watcher.pid"
fi
echo "export SLURM_CONF=$dir/slurm.conf"
