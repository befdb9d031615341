#!/bin/bash
# tamberlo's exit status and message when it cannot run, instead of an abort.
set -u
game="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# case: arguments | expected status | text expected on stderr
check() {
    local status
    "$game" --headless --frames 5 "${@:3}" >"$tmp/out" 2>"$tmp/err"
    status=$?
    [ "$status" = "$1" ] || { cat "$tmp/err"; fail "${*:3}: exit $status, expected $1"; }
    grep -q -- "$2" "$tmp/err" || { cat "$tmp/err"; fail "${*:3}: no \"$2\" in the message"; }
}

touch "$tmp/file"
check 1 "cannot use the data directory /dev/null/sub" --data-dir /dev/null/sub
check 1 "cannot use the data directory $tmp/file/saves" --data-dir "$tmp/file/saves"
check 1 'there is no scene "Level_404"' --data-dir "$tmp/ok" --scene Level_404
"$game" --headless --frames 5 --data-dir "$tmp/ok" >/dev/null 2>&1 || fail "a usable data folder does not start"
[ -s "$tmp/ok/gdt" ] || fail "nothing saved in a usable data folder"
echo ok
