#!/bin/bash
# The filter's page opened in a real browser: headless Chromium reads the pages
# made from UTF-8, Shift-JIS and EUC-JP input, each written in UTF-8, so the
# Japanese of the code and of the file's name arrive intact.
#
# Usage: document_e2e.sh PATH-TO-VINTREL-CONVERT
# Exit 0 on success, 1 on failure, 77 when Chromium or iconv is missing.

set -u

filter=${1:?usage: document_e2e.sh PATH-TO-VINTREL-CONVERT}
for tool in chromium iconv; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# The DOM once the page has loaded, as Chromium serialises it (UTF-8).
dump_dom() {
    timeout 60 chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage \
        --no-first-run --disable-background-networking --disable-component-update \
        --user-data-dir="$work/chromium" --dump-dom "file://$1" 2>"$work/chromium.log" ||
        fail "Chromium did not load $1: $(tail -n 5 "$work/chromium.log")"
}

printf '%s\r\n' "' 合計を求める" 's = "小 & 大"' >"$work/名前.bas"
iconv -f UTF-8 -t SHIFT_JIS "$work/名前.bas" >"$work/sjis.bas" || fail "iconv cannot write Shift-JIS"
iconv -f UTF-8 -t EUC-JP "$work/名前.bas" >"$work/eucjp.bas" || fail "iconv cannot write EUC-JP"

"$filter" --document "$work/名前.bas" >"$work/utf8.html" || fail "the filter failed on UTF-8 input"
"$filter" --document <"$work/sjis.bas" >"$work/sjis.html" || fail "the filter failed on Shift-JIS input"
"$filter" --document <"$work/eucjp.bas" >"$work/eucjp.html" || fail "the filter failed on EUC-JP input"

# What the code's first line and its second line become in the DOM.
comment='<font color="#006600"><span style="color: #006600">'"'"' 合計を求める</span></font>'
code='s = "小 &amp; 大"'
charset=UTF-8
for page in utf8:名前.bas sjis:stdin eucjp:stdin; do
    IFS=: read -r name title <<<"$page"
    dom=$(dump_dom "$work/$name.html")
    grep -qF "<meta charset=\"$charset\">" <<<"$dom" || fail "$name: no charset $charset in: $(head -c 300 <<<"$dom")"
    grep -qF "<title>$title</title>" <<<"$dom" || fail "$name: the title is not $title: $(grep -o '<title>.*</title>' <<<"$dom")"
    grep -qF "$comment" <<<"$dom" || fail "$name: the comment did not arrive: $dom"
    grep -qF "$code" <<<"$dom" || fail "$name: the code did not arrive: $dom"
done

echo "PASS: Chromium read the filter's pages from UTF-8, Shift-JIS and EUC-JP input, all in UTF-8"
exit 0
