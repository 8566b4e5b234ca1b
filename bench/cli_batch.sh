#!/usr/bin/env bash
# Batch throughput of `dalcor-cli analyse FILE... --json` on one core: the 7 x 15 example named
# N times (default 20000) in one run, pinned to one CPU, the output into a file; repeated RUNS
# times (default 5), as a shared machine's speed varies from minute to minute. Prints each run's
# studies a second, then the median and the best.
# usage: bench/cli_batch.sh [path/to/dalcor-cli] [N] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/bin/dalcor-cli}")
count=${2:-20000}
runs=${3:-5}
cpu=${DALCOR_BENCH_CPU:-0}
source "$root/bench/cli_studies.sh"
rates=()
for ((r = 0; r < runs; r++)); do
    rm -f "$work/out.jsonl"
    start=$(date +%s%N)
    taskset -c "$cpu" "$cli" analyse "${files[@]}" --mrl 0.5 --json >"$work/out.jsonl"
    end=$(date +%s%N)
    lines=$(wc -l <"$work/out.jsonl")
    rates+=("$lines $((end - start))")
done
printf '%s\n' "${rates[@]}" | python3 -c "
import statistics, sys
runs = [tuple(map(int, line.split())) for line in sys.stdin]
rates = [n / (ns / 1e9) for n, ns in runs]
for (n, ns), rate in zip(runs, rates):
    print(f'  {n} studies in {ns / 1e9:.3f} s = {rate:,.0f} studies/s')
print(f'dalcor-cli analyse batch, one core: median {statistics.median(rates):,.0f} studies/s, '
      f'best {max(rates):,.0f} ({len(rates)} runs of {runs[0][0]})')
"
