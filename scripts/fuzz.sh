#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for SECONDS
# (default 60) on every core, from its seed corpus in fuzz/corpus/<target>/.
# Fails on the first crash, sanitizer report, hang or mismatch with the
# reference; the input that did it is left in build/fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [SECONDS]   (whole seconds per fuzz target, default 60)" >&2
    exit 2
fi

"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build="$root/build/fuzz"
mkdir -p "$build/artifacts"
status=0
for seeds in "$root"/fuzz/corpus/*/; do
    target=$(basename "$seeds")
    program="$build/fuzz/$target"
    if [ ! -x "$program" ]; then
        echo "FAIL: fuzz/corpus/$target has no fuzz target of that name" >&2
        status=1
        continue
    fi
    # New inputs the fuzzer finds go to the first folder, which stays in the
    # build tree; the seeds in the repository are only read.
    work="$build/corpus/$target"
    mkdir -p "$work"
    echo "== $target: ${seconds} s on $(nproc) cores"
    if ! (cd "$build" && "$program" -fork="$(nproc)" -max_total_time="$seconds" \
            -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -timeout=30 -max_len=4096 \
            -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
            "$work" "$seeds"); then
        echo "FAIL: $target; the input is in $build/artifacts/" >&2
        status=1
    fi
done
exit "$status"
