#!/usr/bin/env bash
# Saves a 30 MB text over a hard-linked 30 MB file (so in place) and kills the
# saving process with SIGKILL at a random moment of the save, 20 times; then
# counts what each round left: the new text, the old text untouched, or the
# old text whole in the copy beside the file ("name~"). "lost" must stay 0.
# Also prints how long one save takes in place and by replacing the file.
#
#   bench/save_crash.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-20}
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release --target save_in_place >/dev/null
save="$root/build/release/bench/save_in_place"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Lines that tell old from new at every offset (yes ends on the closed pipe).
(yes '<b>old</b>&nbsp;text<br>' || true) | head -c $((30 << 20)) >"$work/old.txt"
(yes '<font color="#006600">new</font><br>' || true) | head -c $((30 << 20)) >"$work/new.txt"

fresh() {
    rm -f "$work"/page.htm* "$work/other.htm"
    cp "$work/old.txt" "$work/page.htm"
    if [[ $1 == linked ]]; then
        ln "$work/page.htm" "$work/other.htm"
    fi
}

fresh linked
started=$(date +%s.%N)
in_place=$("$save" "$work/page.htm" "$work/new.txt")
# The kills fall anywhere in the run of the process, its start included.
run=$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { printf "%.3f", to - from }')
fresh single
replaced=$("$save" "$work/page.htm" "$work/new.txt")
echo "one save of 30 MB: in place ${in_place} s (the process ${run} s), replacing the file ${replaced} s"

declare -A left=([new]=0 [untouched]=0 [in-copy]=0 [lost]=0)
for ((round = 0; round < rounds; round++)); do
    fresh linked
    "$save" "$work/page.htm" "$work/new.txt" >/dev/null &
    pid=$!
    sleep "$(awk -v seed="$RANDOM" -v t="$run" 'BEGIN { srand(seed); printf "%.3f", rand() * t }')"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    copy=$(find "$work" -maxdepth 1 -name 'page.htm*~' | head -n 1)
    if cmp -s "$work/page.htm" "$work/new.txt"; then
        left[new]=$((left[new] + 1))
    elif cmp -s "$work/page.htm" "$work/old.txt"; then
        left[untouched]=$((left[untouched] + 1))
    elif [[ -n $copy ]] && cmp -s "$copy" "$work/old.txt"; then
        left[in-copy]=$((left[in-copy] + 1))
    else
        left[lost]=$((left[lost] + 1))
    fi
done
echo "after ${rounds} kills: new ${left[new]}, old untouched ${left[untouched]}," \
    "old text in the copy ${left[in-copy]}, lost ${left[lost]}"
