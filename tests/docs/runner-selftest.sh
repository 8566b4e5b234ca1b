#!/usr/bin/env bash
# The runner of the documents' commands finds a changed output, a wrong exit status and an
# example outside a marked block, and passes the block that still holds.
#
#   runner-selftest.sh BIN_DIR SOURCE_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
log=$(bash "$here/run-doc-commands.sh" "$1" "$2" "$here/fixtures/drift.md" 2>&1)
status=$?
fail=0
expect() {
    if ! grep -qF -- "$1" <<<"$log"; then
        echo "missing from the runner's report: $1" >&2
        fail=1
    fi
}
expect "drift.md:13: the output differs from the one shown"
expect "drift.md:21: exit status 2, not 0"
expect "drift.md:27: a command outside a marked block with no placeholder"
expect "3 commands run, 3 failures"
if [[ $status -eq 0 ]]; then
    echo "the runner passed documents with faults" >&2
    fail=1
fi
[[ $fail -eq 0 ]] || { printf '%s\n' "$log" >&2; exit 1; }
