#!/usr/bin/env bash
# Builds the optimised benchmarks and prints their figures: the converter first
# with fresh pages for the result and the memcpy alike (the whole-text form's
# bar: on the 10 MB corpus x_memcpy at most 1.5, ref_speedup at least 3), then
# with warm pages, which leaves the page faults out (the stream's bar, into the
# filter's reused buffer: x_memcpy at most 3); each scan path forced in turn;
# the syntax mode against the plain mode (x_plain at most 2).
# Then the window's commands, the filter as a process (bench/filter.sh), the
# in-place save under kills (bench/save_crash.sh), and the window program's
# start-up against a bare Qt window (bench/startup.sh).
# Extra arguments go to both converter runs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target bench_converter bench_clipboard bench_file_command write_corpus bench_preview
bench="$root/build/release/bench/bench_converter"
echo "== fresh pages"
"$bench" "$@"
echo "== warm pages"
"$bench" --warm-pages "$@"
echo "== clipboard command on the window (offscreen), against a bare setPlainText"
"$root/build/release/bench/bench_clipboard"
echo "== file command on the window (offscreen): shown, or refused for its fragment or its size"
"$root/build/release/bench/bench_file_command"
echo "== the filter as a process: peak memory and time"
bash "$root/bench/filter.sh"
echo "== preview: one render by size (bounded), and the clipboard command on 10 MB with it off and on"
"$root/build/release/bench/bench_preview"
echo "== a 30 MB save in place, killed at random moments: what each round left"
bash "$root/bench/save_crash.sh"
echo "== start-up to the first paint under Xvfb, against a bare QMainWindow (ratio at most 1.5)"
bash "$root/bench/startup.sh"
