#!/usr/bin/env bash
# The filter as a whole process on the generated corpus: its peak memory on the
# 10 MB and the 100 MB text from a file and from a pipe (the two outputs must
# be identical), also with --strip-header, --vba and --document (the bar: flat,
# at most 8 MiB plus the pipeline's 1 MiB line cap, at any size), and its time
# on the 10 MB and the 100 MB text, to /dev/null and into a file, the median
# of 7 runs, and with --vba on 10 MB. Then the fastest peer at hand (another
# source-to-HTML program, run whole on 10 MB) against it: x_peer is the
# peer's time over the filter's (the bar: at least 100). With --baseline REV
# the filter of that revision is built from the same tree's history in a
# scratch folder and measured alternately with this one; x_baseline is this
# one's time over it (the bar: at most 1.3 on 100 MB against 76252c3).
#
#   bench/filter.sh [--baseline REV]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
baseline_rev=
if [[ ${1:-} == --baseline ]]; then
    baseline_rev=${2:?--baseline needs a revision}
fi

cmake --preset release -S "$root" >/dev/null
cmake --build --preset release --target vintrel-convert write_corpus >/dev/null
filter="$root/build/release/src/cli/vintrel-convert"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

baseline=
if [[ -n $baseline_rev ]]; then
    mkdir "$work/base"
    git -C "$root" archive "$baseline_rev" | tar -x -C "$work/base"
    cmake -S "$work/base" -B "$work/base/build" -DCMAKE_BUILD_TYPE=Release -DVINTREL_BUILD_GUI=OFF \
        -DVINTREL_BUILD_TESTS=OFF -DVINTREL_BUILD_BENCH=OFF >/dev/null
    cmake --build "$work/base/build" --target vintrel-convert -j4 >/dev/null
    baseline="$work/base/build/src/cli/vintrel-convert"
fi

"$root/build/release/bench/write_corpus" 10 >"$work/10.txt"
"$root/build/release/bench/write_corpus" 100 >"$work/100.txt"

# Peak resident memory in KiB of one run; stdout goes to a digest.
peak() { # peak FILTER (file|pipe) TEXT [OPTION...]
    local digest filter=$1 from=$2 text=$3
    shift 3
    if [[ $from == file ]]; then
        digest=$(/usr/bin/time -f %M -o "$work/rss" "$filter" "$@" "$text" | md5sum)
    else
        # shellcheck disable=SC2002 # stdin must be a pipe, not the file
        digest=$(cat "$text" | /usr/bin/time -f %M -o "$work/rss" "$filter" "$@" | md5sum)
    fi
    echo "$digest" >"$work/digest-$from"
    cat "$work/rss"
}

# Median wall time in microseconds of 7 runs of each filter given on TEXT,
# alternating, its output to OUT: /dev/null leaves the converter and the input,
# a file is what a user waits for.
times() { # times TEXT OUT FILTER...
    local text=$1 out=$2 filter start end
    shift 2
    for _ in 1 2 3 4 5 6 7; do
        for filter in "$@"; do
            start=$EPOCHREALTIME
            "$filter" "$text" >"$out"
            end=$EPOCHREALTIME
            echo "$filter $(( ${end/./} - ${start/./} ))"
        done
    done >"$work/times"
    for filter in "$@"; do
        grep -F "$filter " "$work/times" | cut -d' ' -f2 | sort -n | sed -n 4p
    done
}

# 8 MiB and the line cap, in KiB.
memory_bar=$(( (8 + 1) * 1024 ))
report() { # report NAME FILTER [OPTION...]
    local file pipe name=$1 filter=$2 size line
    shift 2
    line="$name:"
    for size in 10 100; do
        file=$(peak "$filter" file "$work/$size.txt" "$@")
        pipe=$(peak "$filter" pipe "$work/$size.txt" "$@")
        if cmp -s "$work/digest-file" "$work/digest-pipe"; then same=yes; else same=NO; fi
        # A page's title names its file, or stdin.
        [[ " $* " == *" --document "* ]] && same="n/a"
        if (( file <= memory_bar && pipe <= memory_bar )); then within=yes; else within=NO; fi
        line+=" peak RSS on $size MB: file $((file / 1024)) MiB, pipe $((pipe / 1024)) MiB"
        line+=" (identical: $same, within $((memory_bar / 1024)) MiB: $within);"
    done
    echo "$line"
}

report "this filter" "$filter"
report "this filter --strip-header" "$filter" --strip-header
report "this filter --vba" "$filter" --vba
report "this filter --document" "$filter" --document

# Peers: other programs that turn source into HTML, as a user would run them.
peer_line=
fastest=
for peer in "pygmentize -l vbnet -f html" "source-highlight --src-lang=vbnet --out-format=html -o STDOUT -i" \
    "highlight --syntax=vb -O html"; do
    command -v "${peer%% *}" >/dev/null 2>&1 || continue
    start=$EPOCHREALTIME
    # shellcheck disable=SC2086 # the peer's command line is words on purpose
    $peer "$work/10.txt" >/dev/null 2>&1 || continue
    end=$EPOCHREALTIME
    elapsed=$(( ${end/./} - ${start/./} ))
    peer_line+=" ${peer%% *} $((elapsed / 1000)) ms;"
    if [[ -z $fastest ]] || (( elapsed < fastest )); then fastest=$elapsed; fi
done
if [[ -n $fastest ]]; then
    own=$(times "$work/10.txt" /dev/null "$filter")
    echo "peers on 10 MB, whole process:$peer_line this filter $((own / 1000)) ms," \
        "x_peer $(awk "BEGIN { printf \"%.0f\", $fastest / $own }") (at least 100)"
else
    echo "peers on 10 MB: none installed (pygmentize, source-highlight, highlight)"
fi
if [[ -z $baseline ]]; then
    for size in 10 100; do
        for out in /dev/null "$work/out.html"; do
            echo "this filter: $size MB to $out in $(( $(times "$work/$size.txt" "$out" "$filter") / 1000 )) ms" \
                "(median of 7)"
        done
    done
    printf '#!/bin/sh\nexec "%s" --vba "$@"\n' "$filter" >"$work/vba"
    chmod +x "$work/vba"
    echo "this filter --vba: 10 MB in $(( $(times "$work/10.txt" /dev/null "$work/vba") / 1000 )) ms (median of 7)"
    exit 0
fi
report "baseline $baseline_rev" "$baseline"
for size in 10 100; do
    for out in /dev/null "$work/out.html"; do
        mapfile -t medians < <(times "$work/$size.txt" "$out" "$filter" "$baseline")
        echo "$size MB to $out, median of 7: this filter $((medians[0] / 1000)) ms," \
            "baseline $((medians[1] / 1000)) ms," \
            "x_baseline $(awk "BEGIN { printf \"%.2f\", ${medians[0]} / ${medians[1]} }") (at most 1.3 on 100 MB)"
    done
done
