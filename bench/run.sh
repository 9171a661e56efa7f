#!/usr/bin/env bash
# Builds the optimised converter benchmark and prints its figures. The bars on
# the 10 MB corpus: x_memcpy at most 2 (aim 1.3), ref_speedup at least 3.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target bench_converter
exec "$root/build/release/bench/bench_converter" "$@"
