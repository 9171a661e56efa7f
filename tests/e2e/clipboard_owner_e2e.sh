#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# The clipboard command against other programs owning the X clipboard: the
# window tests in PATH-TO-TEST run on a private X server, their owners are xclip.
#
# Usage: clipboard_owner_e2e.sh PATH-TO-TEST [GTEST-OPTIONS...]
# Exit 0 on success, 1 on failure, 77 when the X tools are missing.

set -u

tests=${1:?usage: clipboard_owner_e2e.sh PATH-TO-TEST [GTEST-OPTIONS...]}
shift

# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_session xclip

# In a process group of their own, with the xclip owners they start, so that an
# owner a crashed test left stopped ends with the group.
setsid "$tests" "$@" &
tests_pid=$!
own "$tests_pid"
wait "$tests_pid"
status=$?
disown_pid "$tests_pid"
kill -KILL -- "-$tests_pid" 2>/dev/null
[ "$status" -eq 0 ] || fail "the clipboard owner tests failed"
echo "PASS: the clipboard owner tests"
exit 0
