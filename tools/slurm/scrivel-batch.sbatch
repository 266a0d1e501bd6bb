#!/usr/bin/env bash
# One batch of scrivel-cli digitize over a Slurm job array: each array task digitizes its shard of
# the pictures (scrivel-cli reads the shard from SLURM_ARRAY_TASK_ID, _MIN and _COUNT), writing its
# outputs, whole or not at all, into the one output folder; `scrivel-cli merge` gathers them after.
#
# Submit with the settings in the environment (sbatch passes the submitting shell's on):
#   SCRIVEL_PICTURES=scans/ SCRIVEL_CALIBRATION=axes.scvcal SCRIVEL_ACTIONS="--trace 340,326" \
#   SCRIVEL_OUTPUT=tables sbatch --array=0-15 tools/slurm/scrivel-batch.sbatch
#
#   SCRIVEL_PICTURES     pictures and folders, separated by blanks; or
#   SCRIVEL_MANIFEST     a manifest (FILE.jsonl), one picture a line with its own settings
#   SCRIVEL_CALIBRATION  a calibration file (scrivel-cli calibrate writes one); or
#   SCRIVEL_AXES         the three points: "--origin PX,PY=X,Y --xlimit PX,PY=X --ylimit PX,PY=Y [--ylog]"
#   SCRIVEL_ACTIONS      the actions: "--trace PX,PY", "--centroid PX,PY", "--follow PX,PY" ...
#   SCRIVEL_OUTPUT       the output folder, on a file system every node sees
#   SCRIVEL_FORMAT       csv (without it), tsv, json or dat
#   SCRIVEL_OPTIONS      anything more for digitize: --resume, --numbers g, --gap 20 ...
#   SCRIVEL_SHARDS       the number of shards, each task's id its shard (0 to SHARDS-1): needed to run
#                        some shards again (--array=3,7); without it, the array's own tasks
#   SCRIVEL_CLI          the program (without it: scrivel-cli on the PATH)
# The lists are split at blanks: for names with blanks in them (a picture, a curve), a manifest.
# The shards are the array's tasks: --array=0-15 splits the batch in 16. Each task digitizes its
# pictures on the CPUs Slurm gives it (--cpus-per-task, one without it).
#SBATCH --job-name=scrivel-batch
#SBATCH --array=0-15
#SBATCH --cpus-per-task=1
#SBATCH --output=scrivel-batch-%A_%a.out
set -euo pipefail

fail() {
  echo "scrivel-batch.sbatch: $*" >&2
  exit 2
}

cli=${SCRIVEL_CLI:-scrivel-cli}
[[ -n ${SCRIVEL_OUTPUT:-} ]] || fail "SCRIVEL_OUTPUT, the output folder, is not set"
[[ -n ${SLURM_ARRAY_TASK_ID:-} ]] || fail "not an array task: submit with sbatch --array=0-N"

args=(digitize)
if [[ -n ${SCRIVEL_CALIBRATION:-} ]]; then
  args+=(--calibration "$SCRIVEL_CALIBRATION")
elif [[ -n ${SCRIVEL_AXES:-} ]]; then
  read -r -a axes <<<"$SCRIVEL_AXES"
  args+=("${axes[@]}")
elif [[ -z ${SCRIVEL_MANIFEST:-} ]]; then
  fail "neither SCRIVEL_CALIBRATION nor SCRIVEL_AXES is set"
fi
read -r -a actions <<<"${SCRIVEL_ACTIONS:-}"
read -r -a options <<<"${SCRIVEL_OPTIONS:-}"
if [[ -n ${SCRIVEL_SHARDS:-} ]]; then
  args+=(--shard "$SLURM_ARRAY_TASK_ID/$SCRIVEL_SHARDS")
fi
args+=("${actions[@]}" "${options[@]}" --format "${SCRIVEL_FORMAT:-csv}" --jobs "${SLURM_CPUS_PER_TASK:-1}"
  -o "$SCRIVEL_OUTPUT")
# The pictures last, after "--": a picture's name may start with '-'.
if [[ -n ${SCRIVEL_MANIFEST:-} ]]; then
  args+=(--manifest "$SCRIVEL_MANIFEST")
elif [[ -n ${SCRIVEL_PICTURES:-} ]]; then
  read -r -a pictures <<<"$SCRIVEL_PICTURES"
  args+=(-- "${pictures[@]}")
else
  fail "neither SCRIVEL_PICTURES nor SCRIVEL_MANIFEST is set"
fi

echo "scrivel-batch: task ${SLURM_ARRAY_TASK_ID} of array ${SLURM_ARRAY_JOB_ID:-?} on $(hostname)"
exec "$cli" "${args[@]}"
