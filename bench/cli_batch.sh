#!/usr/bin/env bash
# Batch throughput of `dalcor-cli analyse FILE... --json` on one core: the 7 x 15 example named
# N times (default 20000) in one run, pinned to one CPU; prints studies a second.
# usage: bench/cli_batch.sh [path/to/dalcor-cli] [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/bin/dalcor-cli}")
count=${2:-20000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/seven-groups-of-fifteen.qv" "$work/s.qv"
cd "$work"
files=()
for ((i = 0; i < count; i++)); do files+=(s.qv); done
start=$(date +%s%N)
taskset -c 0 "$cli" analyse "${files[@]}" --mrl 0.5 --json >"$work/out.jsonl"
end=$(date +%s%N)
lines=$(wc -l <"$work/out.jsonl")
python3 -c "
n, ns = $lines, $end - $start
print(f'dalcor-cli analyse batch, one core: {n} studies in {ns/1e9:.3f} s = {n/(ns/1e9):,.0f} studies/s')
"
