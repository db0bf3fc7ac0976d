#!/bin/sh
# The desktop program itself, started as its users start it: with no
# option, on a file, on a replay, and with an empty option value. Each must
# come up and keep running (no exception at start); the program is then
# stopped. A start that ends by itself within the wait is a failure.
#
#   program_start_test.sh VOLMI WORKDIR
set -u
volmi=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
status=0
starts() { # what, options...
    what=$1
    shift
    "$volmi" --dir "$work/program" "$@" >"$work/out" 2>&1 &
    pid=$!
    sleep 3
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null
    else
        wait "$pid"
        echo "volmi $what ended by itself with status $?:" >&2
        cat "$work/out" >&2
        status=1
    fi
}
starts "with no option"
starts "on the default seed" --open exp/default/seed.exp
starts "on a replay" --replay "$work/program/exp/default"
# An empty value is refused in a message box, which stays until closed.
starts "with an empty --replay" --replay=
starts "with an empty --open" --open=
exit $status
