# Sourced by the end-to-end tests: a private X server and a clean user for one
# run of the program on a real display.
#
#   . x11_session.sh
#   start_session TOOL...     # skips (77) unless Xvfb and every TOOL are there
#   start_window_manager      # openbox, where a test needs one
#   start_managed_session     # both, with openbox, xprop, xwininfo and the screen's size
#   offer_clipboard FILE [WHAT]  # FILE's text on the clipboard, after start_session xclip
#   offer_sample_source       # VBA code on the clipboard, the same way
#   start_program PATH [ARG...]  # then wait_for_main_window, close_program
#   find_browsers             # the installed browsers in browsers, else skips (77)
#   start_browser NAME URL    # then stop_browser
#
# Everything it starts is ended by its PID when the test exits; a display or a
# process it did not start is never touched.
# shellcheck shell=bash
# shellcheck disable=SC2317  # the waits below run their checks through poll

work=
app_pid=
window=
owned_pids=()

# Ends every process this test started, the last one first, so that the
# programs go before the X server they talk to.
cleanup() {
    local i pid
    for ((i = ${#owned_pids[@]} - 1; i >= 0; i--)); do
        pid=${owned_pids[i]}
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    owned_pids=()
    [ -n "$work" ] && rm -rf "$work"
}

# A background process of ours, to be ended at exit.
own() {
    owned_pids+=("$1")
}

# Once waited for, its PID may go to another process: it must not be ended then.
disown_pid() {
    local i
    for i in "${!owned_pids[@]}"; do
        [ "${owned_pids[i]}" = "$1" ] && unset 'owned_pids[i]'
    done
    owned_pids=("${owned_pids[@]}")
}

fail() {
    echo "FAIL: $*"
    if [ -s "$work/app.log" ]; then
        echo "--- program output"
        cat "$work/app.log"
    fi
    if [ -s "$work/xvfb.log" ]; then
        echo "--- X server output"
        cat "$work/xvfb.log"
    fi
    exit 1
}

# Runs the command after the count until it succeeds: at most COUNT tries, a
# tenth of a second apart.
poll() {
    local tries=$1
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# --- our own X server on a free display ---------------------------------------

xvfb_pid=

# The server picks a free display itself and names it once it takes
# connections, so tests started at the same moment never race for one. It
# must not reset when its last client leaves: a program connecting while it
# resets (after the check below, say) is turned away.
start_x_server() {
    local tries=200
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    own "$xvfb_pid"
    while [ ! -s "$work/display" ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || fail "the X server did not start: $(cat "$work/xvfb.log")"
        [ "$tries" -gt 0 ] || fail "the X server named no display"
        sleep 0.1
        tries=$((tries - 1))
    done

    DISPLAY=:$(tr -d ' \n' <"$work/display")
    export DISPLAY
    poll 100 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "cannot talk to the X server on $DISPLAY"
}

# --- a window manager, for the tests that need one ----------------------------

openbox_pid=

# Managing windows once the supporting window it announces on the root names
# itself, the handshake of the window manager hints.
window_manager_ready() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$id" ] &&
        xprop -id "$id" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id # $id\$"
}

# Openbox on our display, after start_session (which must have checked for
# openbox and xprop).
# Now and then, on a loaded machine, openbox fails to open a display that
# answers every other client and ends at once: it gets three tries.
start_window_manager() {
    local try tries
    for try in 1 2 3; do
        openbox >"$work/openbox.log" 2>&1 &
        openbox_pid=$!
        own "$openbox_pid"
        for ((tries = 300; tries > 0; tries--)); do
            kill -0 "$openbox_pid" 2>/dev/null || break
            window_manager_ready && return 0
            sleep 0.1
        done
        [ "$tries" -gt 0 ] || fail "openbox did not take over the display"
        wait "$openbox_pid" 2>/dev/null
        disown_pid "$openbox_pid"
        echo "openbox ended at try $try: $(cat "$work/openbox.log")"
        sleep 0.5
    done
    fail "openbox ended three times; its output: $(cat "$work/openbox.log")"
}

# A session under openbox with the tools that measure frames, and the screen's
# size in screen_width and screen_height.
start_managed_session() {
    start_session openbox xprop xwininfo
    start_window_manager
    # shellcheck disable=SC2034  # the tests' figures
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
}

# Field of xwininfo's report for a window.
info_field() {
    sed -n "s/^ *$2: *//p" <<<"$1" | head -n 1
}

# Sets frame to "LEFT TOP WIDTH HEIGHT" of the frame the window manager put
# the window ID in: the window's ancestor just below the root, border
# included. Fails while the window is not framed yet. Needs xwininfo among the
# session's tools.
read_frame_of() {
    local id=$1 tree root parent info border x y
    frame=
    tree=$(xwininfo -id "$id" -tree 2>/dev/null) || return 1
    root=$(sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    parent=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    [ -n "$root" ] && [ -n "$parent" ] || return 1
    [ "$parent" != "$root" ] || return 1
    while [ "$parent" != "$root" ]; do
        id=$parent
        tree=$(xwininfo -id "$id" -tree 2>/dev/null) || return 1
        parent=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
        [ -n "$parent" ] || return 1
    done
    info=$(xwininfo -id "$id" 2>/dev/null) || return 1
    border=$(info_field "$info" 'Border width')
    x=$(info_field "$info" 'Absolute upper-left X')
    y=$(info_field "$info" 'Absolute upper-left Y')
    # shellcheck disable=SC2034  # the tests' result
    frame="$((x - border)) $((y - border)) $(($(info_field "$info" Width) + 2 * border)) $(($(info_field "$info" Height) + 2 * border))"
}

# The main window's frame.
read_frame() {
    read_frame_of "$window"
}

# --- the session --------------------------------------------------------------

start_session() {
    local tool
    for tool in Xvfb xdotool "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done

    work=$(mktemp -d)
    trap cleanup EXIT
    # A test ended from outside still ends what it started.
    trap 'exit 143' TERM
    trap 'exit 130' INT

    start_x_server
    use_clean_user xcb
}

# A clean user for the program on Qt's PLATFORM: settings and runtime files go
# to the temporary folder, and nothing of the desktop the test runs in is used.
use_clean_user() {
    export HOME=$work/home
    export XDG_CONFIG_HOME=$work/config
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export QT_QPA_PLATFORM=$1
    unset QT_QPA_PLATFORMTHEME QT_IM_MODULE XMODIFIERS SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
}

# --- text on the clipboard (start_session xclip) -------------------------------

# FILE's bytes as the clipboard's text, served by xclip until the test ends.
# Returns once the clipboard holds them; fails naming WHAT otherwise.
offer_clipboard() {
    # In the foreground of its own (-quiet), so that its PID is the one to end.
    xclip -quiet -selection clipboard -target UTF8_STRING -in "$1" >/dev/null 2>&1 &
    own $!
    poll 100 clipboard_holds "$1" || fail "the clipboard does not hold ${2:-$1}"
}

clipboard_holds() {
    read_clipboard "$work/offered" && cmp -s "$work/offered" "$1"
}

# The clipboard's content as TARGET (UTF8_STRING unless given) into FILE.
read_clipboard() {
    timeout 10 xclip -selection clipboard -target "${2:-UTF8_STRING}" -out >"$1" 2>/dev/null
}

# The code block the window offers on this machine, from the filter's block on
# standard input: the first of its faces that the font configuration has is
# moved to the front of its lists (the styles' and the font element's), where
# a word processor reads it, the others keep their order. Asked of fc-list
# rather than of the program, so that a comparison checks the window's choice
# of face as well as the bytes.
window_block() {
    perl -e '
        use strict;
        use warnings;
        local $/;
        my $block = <STDIN>;
        $block =~ /font-family: ((?:[^;&]|&#x[0-9A-Fa-f]+;)*);/ or die "the block names no faces\n";
        my $named = $1;
        my @faces = split /, /, $named;
        for my $i (0 .. $#faces) {
            my $name = $faces[$i];
            next if $name eq "monospace";
            $name =~ s/^\x27(.*)\x27$/$1/;
            utf8::decode($name);
            $name =~ s/&#x([0-9A-Fa-f]+);/chr(hex $1)/ge;
            utf8::encode($name);
            $name =~ s/([\\:,=-])/\\$1/g;
            open(my $list, "-|", "fc-list", ":family=$name", "family") or die "fc-list: $!\n";
            my $found = <$list>;
            close $list;
            next unless defined $found && $found ne "";
            unshift @faces, splice(@faces, $i, 1);
            last;
        }
        my $ordered = join(", ", @faces);
        (my $unquoted = $named) =~ tr/\x27//d;
        (my $unquotedOrdered = $ordered) =~ tr/\x27//d;
        $block =~ s/\Q$named\E/$ordered/g;
        $block =~ s/face="\Q$unquoted\E"/face="$unquotedOrdered"/;
        print $block;
    '
}

# A comment line, a comment after code, a tab, "<", "&", a double quotation
# mark and Japanese, with CR LF line ends as a Windows editor copies them: the
# code goes to source.txt and onto the clipboard.
offer_sample_source() {
    printf '%s\r\n' \
        "' 合計を求める" \
        'Function Total(a, b)' \
        $'\tIf a < b And b <> 0 Then s = "小 & 大"' \
        $'\tTotal = a + b \' 結果' \
        'End Function' >"$work/source.txt"
    offer_clipboard "$work/source.txt" "the source code"
}

# --- a browser ----------------------------------------------------------------

browser_pid=
browsers=()

# The browsers the paste tests paste in that are installed, in browsers;
# skips (77) when there is neither.
find_browsers() {
    local browser
    browsers=()
    for browser in chromium firefox-esr; do
        command -v "$browser" >/dev/null 2>&1 && browsers+=("$browser")
    done
    if [ ${#browsers[@]} -eq 0 ]; then
        echo "SKIP: neither chromium nor firefox-esr is installed"
        exit 77
    fi
}

# A code line of 300 characters, most of them words apart by blanks, that an
# editor must wrap between the words.
long_line_of_words() {
    local long='    Debug.Print "'
    while [ ${#long} -lt 300 ]; do long+='alpha bravo charlie delta echo foxtrot '; done
    printf '%s"' "${long:0:299}"
}

# Browser NAME (chromium or firefox-esr) on URL, with a profile of its own in
# the test's folder, in browser_pid; its output goes to browser.log.
start_browser() {
    case $1 in
    chromium)
        # As root Chromium runs only without its sandbox; the rest keeps it
        # from reaching out (everything but loopback goes to a proxy that is
        # not there) or asking anything on a first start.
        local sandbox=()
        [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
        chromium "${sandbox[@]}" --no-first-run --no-default-browser-check \
            --disable-background-networking --disable-component-update --disable-sync \
            --disable-default-apps --disable-extensions --password-store=basic \
            --disable-gpu --disable-dev-shm-usage --proxy-server=127.0.0.1:9 \
            --user-data-dir="$work/chromium" --window-position=0,0 --window-size=1000,700 \
            --app="$2" >"$work/browser.log" 2>&1 &
        ;;
    firefox-esr)
        mkdir -p "$work/firefox"
        cat >"$work/firefox/user.js" <<'EOF'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.disabledForTesting", true);
user_pref("app.normandy.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("browser.safebrowsing.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("toolkit.startup.max_resumed_crashes", -1);
// Everything but loopback goes to a proxy that is not there.
user_pref("network.proxy.type", 1);
user_pref("network.proxy.http", "127.0.0.1");
user_pref("network.proxy.http_port", 9);
user_pref("network.proxy.ssl", "127.0.0.1");
user_pref("network.proxy.ssl_port", 9);
EOF
        firefox-esr --no-remote --new-instance --profile "$work/firefox" "$2" >"$work/browser.log" 2>&1 &
        ;;
    esac
    browser_pid=$!
    own "$browser_pid"
}

# Ends the browser that start_browser started.
stop_browser() {
    kill "$browser_pid" 2>/dev/null
    wait "$browser_pid" 2>/dev/null
    disown_pid "$browser_pid"
    browser_pid=
}

# --- the program --------------------------------------------------------------

# The program at PATH in the background, with the arguments that follow; its
# output goes to app.log, which fail shows.
start_program() {
    "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    own "$app_pid"
    window=
}

program_ended() {
    ! kill -0 "$app_pid" 2>/dev/null
}

find_window() {
    program_ended && return 0
    window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Vintrel' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# Sets window to the program's main window once it is shown; its title is the
# Japanese one unless main_window_title says another.
wait_for_main_window() {
    local title
    poll 300 find_window
    [ -n "$window" ] || fail "the main window did not appear"

    title=$(xdotool getwindowname "$window")
    [ "$title" = "${main_window_title:-Vintrel  ソースコード->HTML変換}" ] || fail "window title is '$title'"
}

# The input focus is set directly, which works with a window manager or without.
window_has_focus() {
    xdotool windowfocus --sync "$window" >/dev/null 2>&1 &&
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]
}

give_window_focus() {
    poll 100 window_has_focus || fail "${1:-the main window did not take the focus}"
}

clipboard_is_no_longer() {
    read_clipboard "$work/clipboard" && ! cmp -s "$work/clipboard" "$1"
}

# Presses Enter once in the main window, where the focus starts on
# "Clip-->Convert-->Clip", and waits until the clipboard no longer holds the
# source in FILE; the result is in $work/clipboard. Once only: a second press
# would convert the fragment again.
convert_clipboard_with_enter() {
    give_window_focus
    xdotool key --clearmodifiers Return
    poll 300 clipboard_is_no_longer "$1" || fail "Enter did not change the clipboard"
}

# Alt+X, the program's own command, ends it normally: status 0.
close_program() {
    local status
    give_window_focus "the main window lost the focus"
    xdotool key --clearmodifiers alt+x

    poll 300 program_ended || fail "Alt+X did not end the program"
    wait "$app_pid"
    status=$?
    disown_pid "$app_pid"
    app_pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
