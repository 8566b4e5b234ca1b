#!/usr/bin/env bash
# The hardening stage of CI, run after `make test`:
#   1. printing to a real print queue (scripts/cups-print-test.sh: a CUPS server of its own with
#      a PDF printer, the queue tests of the build `make test` made; skipped with its reason
#      where CUPS cannot start);
#   2. the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer (and
#      LeakSanitizer where it works), failing on any report;
#   3. every libFuzzer target for a bounded time, failing on any crash, hang or failed check.
# About 15 minutes on 2 cores (the sanitizer build about 10, the fuzz targets 4). Environment:
#   JOBS            parallel build and test jobs (default: nproc)
#   FUZZ_SECONDS    time a fuzz target runs (default 60)
#   ASAN_BUILD_DIR  default build-asan;  FUZZ_BUILD_DIR  default build-fuzz
#   SKIP_SANITIZE=1 / SKIP_FUZZ=1 / SKIP_CUPS=1 leave that stage out
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-60}
asan_dir=${ASAN_BUILD_DIR:-build-asan}
fuzz_dir=${FUZZ_BUILD_DIR:-build-fuzz}

bash scripts/install-deps.sh

if [ "${SKIP_CUPS:-0}" != 1 ]; then
    echo "== print queue (CUPS)"
    BUILD_DIR=${BUILD_DIR:-build} bash scripts/cups-print-test.sh
fi

# LeakSanitizer needs ptrace-like access to the process, which some containers deny; it then
# dies with a fatal error of its own rather than a leak report. Probe once and say so.
leaks_work() {
    local probe
    probe=$(mktemp -d)
    printf 'int main() { return 0; }\n' >"$probe/probe.c"
    local ok=1
    if cc -fsanitize=address "$probe/probe.c" -o "$probe/probe" 2>/dev/null &&
        ASAN_OPTIONS=detect_leaks=1 "$probe/probe" >/dev/null 2>&1; then
        ok=0
    fi
    rm -rf "$probe"
    return $ok
}
detect_leaks=0
if leaks_work; then
    detect_leaks=1
else
    echo "ci-hardening: LeakSanitizer does not work here; leak checks are off" >&2
fi

# Any report ends the process with a failure; ctest and libFuzzer then fail the stage.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=$detect_leaks:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
# Only leaks inside system libraries (fontconfig, the Qt platform plugin) are suppressed.
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

if [ "${SKIP_SANITIZE:-0}" != 1 ]; then
    echo "== sanitizer build ($asan_dir)"
    # Without precompiled headers: this build is also the check that every unit includes what
    # it uses, which a precompiled header would supply unseen. -O1, the level AddressSanitizer
    # recommends, compiles in about 60 % of the time of -O2 with every check in place.
    cmake -S . -B "$asan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDALCOR_SANITIZE=ON \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
        -DDALCOR_BENCH=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
    # Only what ctest runs: the test programs, dalcor and dalcor-cli (and its PDF helper).
    cmake --build "$asan_dir" -j "$jobs" --target dalcor_test_programs
    echo "== test suite under the sanitizers"
    # The random walk through the windows runs ten times slower here; a third of its steps keeps
    # it within its time while every window is still opened many times over.
    (cd "$asan_dir" && DALCOR_MONKEY_STEPS=700 ctest --output-on-failure -j "$jobs" -LE long)
fi

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
    echo "== fuzz build ($fuzz_dir)"
    CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DDALCOR_FUZZ=ON -DDALCOR_BENCH=OFF
    fuzz_targets=(numbertext datafile csv analysis study studycsv)
    cmake --build "$fuzz_dir" -j "$jobs" --target "${fuzz_targets[@]/#/fuzz_}"

    failed=()
    for target in "${fuzz_targets[@]}"; do
        # New inputs go to the build folder; the seeds in the tree are only read.
        corpus="$fuzz_dir/corpus/$target"
        mkdir -p "$corpus" "$fuzz_dir/artifacts"
        # Seeds: the target's own, and for the file readers every data file of the tree.
        seeds="$fuzz_dir/seeds/$target"
        rm -rf "$seeds"
        mkdir -p "$seeds"
        cp tests/fuzz/corpus/$target/* "$seeds/"
        if [ "$target" = csv ] || [ "$target" = studycsv ]; then
            for f in tests/fixtures/csv/*; do
                cp "$f" "$seeds/$(echo "$f" | tr / _)"
            done
        elif [ "$target" = study ]; then
            for f in examples/*.dalcor tests/fixtures/study/*; do
                if [ -f "$f" ]; then cp "$f" "$seeds/$(echo "$f" | tr / _)"; fi
            done
        elif [ "$target" != numbertext ]; then
            for f in examples/*.qv tests/fixtures/*.qv tests/fixtures/hostile/*; do
                if [ -f "$f" ]; then cp "$f" "$seeds/$(echo "$f" | tr / _)"; fi
            done
        fi
        echo "== fuzz_$target for ${fuzz_seconds}s"
        if ! "$fuzz_dir/bin/fuzz_$target" -max_total_time="$fuzz_seconds" -timeout=10 \
            -max_len=8192 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$fuzz_dir/artifacts/$target-" "$corpus" "$seeds"; then
            failed+=("$target")
        fi
    done
    if [ ${#failed[@]} -gt 0 ]; then
        echo "ci-hardening: fuzz targets failed: ${failed[*]}; inputs in $fuzz_dir/artifacts" >&2
        exit 1
    fi
fi
echo "ci-hardening: passed"
