#!/usr/bin/env bash
# One part of a study per task of a Slurm job array: task i of n analyses
# the i-th of n nearly equal ranges of the problems, on the cores Slurm
# gives it, into NAME-i.rpt and NAME-i.csv. Submit it from the folder of the
# data file, then merge the parts once every task has ended:
#
#   job=$(sbatch --parsable --array=1-16 slurm-array.sbatch study.dat study)
#   sbatch --dependency=afterany:"$job" --wrap "merge-parts study.dat 16 study"
#
#SBATCH --job-name=korvan-study
#SBATCH --cpus-per-task=8
#SBATCH --output=%x-%a.log
set -euo pipefail
data=$1 name=$2
korvan=${KORVAN:-korvan}

# The task's place in the array, from 1, whatever the array's first index.
shard=$((SLURM_ARRAY_TASK_ID - ${SLURM_ARRAY_TASK_MIN:-1} + 1))
shards=$SLURM_ARRAY_TASK_COUNT
count=$(awk 'NR == 3 { print $1 + 0; exit }' "$data")
size=$(((count + shards - 1) / shards))
first=$(((shard - 1) * size + 1))
last=$((shard * size < count ? shard * size : count))
((first <= count)) || exit 0 # more tasks than problems: nothing to do

exec "$korvan" --jobs "${SLURM_CPUS_PER_TASK:-1}" --problems "$first-$last" \
  --csv "$name-$shard.csv" "$data" "$name-$shard.rpt" >/dev/null
