#!/usr/bin/env bash
# Builds the optimised converter benchmark and prints its figures, first with
# fresh pages for the result and the memcpy alike (the measure the bars are set
# on: on the 10 MB corpus x_memcpy at most 2, ref_speedup at least 3), then with
# warm pages, which leaves the page faults out. Extra arguments go to both runs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target bench_converter bench_clipboard bench_file_command
bench="$root/build/release/bench/bench_converter"
echo "== fresh pages"
"$bench" "$@"
echo "== warm pages"
"$bench" --warm-pages "$@"
echo "== clipboard command on the window (offscreen), against a bare setPlainText"
"$root/build/release/bench/bench_clipboard"
echo "== file command on the window (offscreen): shown, or refused for its fragment or its size"
"$root/build/release/bench/bench_file_command"
