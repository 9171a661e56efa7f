#!/usr/bin/env bash
# Builds the optimised benchmarks and prints their figures: the converter with
# fresh pages for the result and the memcpy alike, then with warm pages, which
# leaves the page faults out, and the syntax mode against the plain mode (x_plain
# about 2.5 with fresh pages and 3.5 with warm ones; at most 4). These are
# figures to watch more than bars: what a user waits for is the commands.
# The bars: the clipboard command on 10 MB at most 1.15 times its floor (a bare
# setPlainText of the fragment, x_floor); the filter's peak memory flat, at
# most 8 MiB plus the line cap, at any size; the filter at least 100 times
# faster than the fastest peer, whole process on 10 MB (x_peer); the filter on
# 100 MB within 1.3 times the time of 76252c3's, built and run beside it
# (bench/filter.sh, x_baseline). Within those the simpler code wins.
# Then the file command, the preview, the in-place save under kills
# (bench/save_crash.sh), and the window program's start-up against a bare Qt
# window (bench/startup.sh). Extra arguments go to both converter runs.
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
echo "== clipboard command on the window (offscreen), against a bare setPlainText (x_floor at most 1.15 on 10 MB); the code block alone"
"$root/build/release/bench/bench_clipboard"
echo "== file command on the window (offscreen): shown, or refused for its fragment or its size"
"$root/build/release/bench/bench_file_command"
echo "== the filter as a process: peak memory (flat, at most 9 MiB), peers (x_peer at least 100), time against 76252c3's (x_baseline at most 1.3 on 100 MB)"
bash "$root/bench/filter.sh" --baseline 76252c3
echo "== preview: one render by size (bounded), and the clipboard command on 10 MB with it off and on"
"$root/build/release/bench/bench_preview"
echo "== a 30 MB save in place, killed at random moments: what each round left"
bash "$root/bench/save_crash.sh"
echo "== start-up to the first paint under Xvfb, against a bare QMainWindow (ratio at most 1.5)"
bash "$root/bench/startup.sh"
