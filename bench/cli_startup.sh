#!/usr/bin/env bash
# Whole-process time of one `dalcor-cli analyse` on the 7 x 15 example: the median of 20 runs
# (hyperfine, no shell in between).
# usage: bench/cli_startup.sh [path/to/dalcor-cli]   (default build/bin/dalcor-cli)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/bin/dalcor-cli}")
example="$root/examples/seven-groups-of-fifteen.qv"
result=$(mktemp)
trap 'rm -f "$result"' EXIT
hyperfine --shell=none --warmup 5 --runs 20 --export-json "$result" \
    "$cli analyse $example --mrl 0.5 --json" >/dev/null
python3 -c "
import json, sys
r = json.load(open(sys.argv[1]))['results'][0]
print(f\"dalcor-cli analyse 7x15 --json: median {r['median']*1e3:.2f} ms \"
      f\"(min {r['min']*1e3:.2f}, max {r['max']*1e3:.2f}, 20 runs)\")
" "$result"
