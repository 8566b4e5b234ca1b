#!/usr/bin/env bash
# Whole-process time of `dalcor-cli study-report` for a study of 5 tissues x 7 time points x 15
# animals (examples/seven-groups-of-fifteen.qv under five tissue names, joined), and of
# `dalcor-cli study --json` for it: the median of 10 runs each (hyperfine, no shell in between).
# usage: bench/cli_study_report.sh [path/to/dalcor-cli]   (default build/bin/dalcor-cli)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/bin/dalcor-cli}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=()
for tissue in liver kidney muscle fat skin; do
    # The fourth line of a ".qv" file is its tissue text.
    sed "4s/.*/$tissue/" "$root/examples/seven-groups-of-fifteen.qv" >"$work/$tissue.qv"
    args+=("$work/$tissue.qv" --mrl "$tissue=0.1")
done
"$cli" study-join "$work/five.dalcor" "${args[@]}" 2>/dev/null
hyperfine --shell=none --warmup 2 --runs 10 --export-json "$work/result.json" \
    "$cli study-report $work/five.dalcor --pdf $work/report.pdf" \
    "$cli study $work/five.dalcor --json" >/dev/null
python3 -c "
import json, sys
for r in json.load(open(sys.argv[1]))['results']:
    name = ' '.join(r['command'].split()[1:2])
    print(f\"dalcor-cli {name} 5 x 7 x 15: median {r['median']*1e3:.1f} ms \"
          f\"(min {r['min']*1e3:.1f}, max {r['max']*1e3:.1f}, 10 runs)\")
" "$work/result.json"
