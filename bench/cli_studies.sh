# Sourced by the batch benchmarks: a fresh folder $work (removed on exit) holding the 7 x 15
# example as s.qv, made the current folder, and files=(s.qv ... ) naming it $count times.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/seven-groups-of-fifteen.qv" "$work/s.qv"
cd "$work"
files=()
for ((i = 0; i < count; i++)); do files+=(s.qv); done
