#!/usr/bin/env bash
# Batch speed of `dalcor-cli analyse FILE... --json --jobs J` for each J in JOBS (default
# "1 8"): the 7 x 15 example named N times (default 10000) in one run, the output into a file,
# each repeated RUNS times (default 5); prints the median and the best studies a second for each
# J and the median speed-up against the first. Meant for an otherwise idle machine with at least
# as many cores as the largest J; also checks that every J writes the same bytes.
# usage: bench/cli_jobs.sh [path/to/dalcor-cli] [N] [RUNS] [JOBS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/bin/dalcor-cli}")
count=${2:-10000}
runs=${3:-5}
shift $(($# < 3 ? $# : 3))
jobs=("${@:-1}")
[[ $# -eq 0 ]] && jobs=(1 8)
source "$root/bench/cli_studies.sh"
for j in "${jobs[@]}"; do
    for ((r = 0; r < runs; r++)); do
        # A fresh file: cutting the last run's 150 MB would be timed with the run.
        rm -f "$work/out-$j.jsonl"
        start=$(date +%s%N)
        "$cli" analyse "${files[@]}" --mrl 0.5 --json --jobs "$j" >"$work/out-$j.jsonl"
        end=$(date +%s%N)
        echo "$j $count $((end - start))"
    done
    cmp -s "$work/out-${jobs[0]}.jsonl" "$work/out-$j.jsonl" ||
        { echo "--jobs $j writes other bytes than --jobs ${jobs[0]}" >&2; exit 1; }
done | python3 -c "
import statistics, sys
rates = {}
for line in sys.stdin:
    j, n, ns = map(int, line.split())
    rates.setdefault(j, []).append(n / (ns / 1e9))
first = statistics.median(next(iter(rates.values())))
for j, r in rates.items():
    m = statistics.median(r)
    print(f'--jobs {j}: median {m:,.0f} studies/s, best {max(r):,.0f} '
          f'({len(r)} runs), {m / first:.2f} x the first')
"
