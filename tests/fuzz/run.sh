#!/usr/bin/env bash
# tests/fuzz/run.sh SECONDS [TARGET...]: runs each fuzz target (all of tests/fuzz/corpus/*/ when
# none is named) for SECONDS on one core, from its seed corpus. Needs the targets built by
# `scripts/setup.sh --fuzz` (./test.sh --fuzz SECONDS does both).
#
# New inputs go to build-fuzz/fuzz-corpus/<target>/, crashing inputs to
# build-fuzz/fuzz-crashes/<target>/, logs to build-fuzz/fuzz-logs/<target>.log; the seed folders
# in the repository are only read. A crashing input, once fixed, is kept as
# tests/fuzz/corpus/<target>/regression-<what> so that test_fuzz_replay runs it in every build.
# OMBARO_FUZZ_FLAGS adds libFuzzer options (for example "-fork=1 -ignore_crashes=1" to go on
# after a crash).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:?usage: tests/fuzz/run.sh SECONDS [TARGET...]}
shift
build=${OMBARO_FUZZ_BUILD_DIR:-build-fuzz}
targets=("$@")
if ((${#targets[@]} == 0)); then
    for folder in tests/fuzz/corpus/*/; do
        targets+=("$(basename "$folder")")
    done
fi

export QT_QPA_PLATFORM=offscreen
# Qt's caches (fonts, glyphs) live until exit and would read as leaks after every input. The
# sanitizer's store of allocation stacks grows with every input (to gigabytes in ten minutes,
# while the same target without sanitizers stays flat), so allocation stacks are not kept: a
# report still shows the stack of the bad access; run the saved input again with
# ASAN_OPTIONS=detect_leaks=0 for the allocation and free stacks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:malloc_context_size=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for target in "${targets[@]}"; do
    program=$build/fuzz/fuzz_$target
    if [[ ! -x $program ]]; then
        echo "fuzz: $program is missing (scripts/setup.sh --fuzz builds it)" >&2
        failed+=("$target")
        continue
    fi
    work=$build/fuzz-corpus/$target
    crashes=$build/fuzz-crashes/$target
    log=$build/fuzz-logs/$target.log
    mkdir -p "$work" "$crashes" "$(dirname "$log")"
    dict=()
    [[ -f tests/fuzz/dict/$target.dict ]] && dict=(-dict="tests/fuzz/dict/$target.dict")
    set +e
    # shellcheck disable=SC2086
    "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "${dict[@]}" ${OMBARO_FUZZ_FLAGS:-} \
        "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1
    status=$?
    set -e
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    if ((status == 0)); then
        echo "fuzz: $target: ${runs:-?} executions in ${seconds}s, no crash"
    else
        echo "fuzz: $target: CRASH after ${runs:-?} executions (exit $status); input in $crashes/, log $log" >&2
        grep -m3 -E 'ERROR: |runtime error|SUMMARY' "$log" >&2 || true
        failed+=("$target")
    fi
done
if ((${#failed[@]})); then
    echo "fuzz: failed: ${failed[*]}" >&2
    exit 1
fi
