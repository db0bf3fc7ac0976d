#!/bin/sh
# The desktop program played for a long time on a virtual X display with a
# window manager, as a researcher plays it: the bundled default experiment
# run to the end of its series twice (the second time started again from its
# seed, the overwrite question answered), then a colony whose queen dies,
# in an endless series, until MINUTES have passed; the demography and tasks
# docks shown and hidden, the big display opened and closed and the view
# zoomed all along, from the menus and keys. Built with the address
# and undefined-behaviour sanitizers. Prints the resident memory over time
# and fails on a crash, a sanitizer report or a program that does not end.
#
#   bench/desktop_soak.sh [MINUTES]      (default 30; needs xvfb, openbox, xdotool, imagemagick)
#
# Leaks are not looked for (the toolkit's own caches at exit would drown
# them); memory growth shows in the resident sizes instead.
set -eu
cd "$(dirname "$0")/.."
minutes=${1:-30}
out=build/soak
rm -rf "$out"
mkdir -p "$out"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target volmi >/dev/null
volmi=build/sanitize/src/ui/volmi
dir=$(mktemp -d)
export DISPLAY=:${SOAK_DISPLAY:-93}
Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
# A settings file of its own, so that no layout kept by an earlier start
# decides what the soak sees.
export VOLMI_SETTINGS="$dir/volmi.ini"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The View menu's entries, from its first: Zoom In, Zoom Out, Fit to
# Window, the docks Demography, Colony chart, Workers' tasks chart and
# Current Tasks, then Big Display. Start and Quit go by their keys (Space,
# Ctrl+Q).
viewEntry() { # entries down from the first
    xdotool windowactivate --sync "$win" key alt+v
    sleep 0.3
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    sleep 0.5
}

begin=$(date +%s)
rss=$out/memory.csv
echo "seconds,phase,rss_kb,big_display_open" >"$rss"

# Starts the program on FILE and presses Start; ANSWER is a key for a
# question at Start, or "-".
session() {
    phase=$1 file=$2 answer=$3
    "$volmi" --dir "$dir" --seed 5 --open "$file" >>"$out/program.log" 2>&1 &
    pid=$!
    for _ in $(seq 60); do
        win=$(xdotool search --name "EXPERIMENT" 2>/dev/null | head -1) && [ -n "$win" ] && break
        sleep 1
    done
    sleep 1
    xdotool windowactivate --sync "$win" key space
    [ "$answer" = - ] || { sleep 1; xdotool key "$answer"; }
}

# Opens and closes the windows while the program runs, noting its memory,
# until it ends or LIMIT (seconds since the soak began) has passed.
watch() {
    phase=$1 limit=$2 turn=0
    while kill -0 "$pid" 2>/dev/null && [ $(( $(date +%s) - begin )) -lt "$limit" ]; do
        turn=$((turn + 1))
        windows=0
        case $((turn % 4)) in
        0) viewEntry 3 ;;
        1) viewEntry 6 ;;
        2) viewEntry 7
           sleep 3
           windows=$(xdotool search --onlyvisible --name "^Display$" 2>/dev/null | wc -l)
           xdotool key Escape ;;
        3) xdotool windowactivate --sync "$win" key ctrl+plus ctrl+plus ctrl+minus ctrl+0 ;;
        esac
        echo "$(( $(date +%s) - begin )),$phase,$(awk '/VmRSS/ {print $2}' /proc/$pid/status 2>/dev/null || echo 0),$windows" >>"$rss"
        sleep 10
    done
}

ended() {
    for _ in $(seq 120); do kill -0 "$pid" 2>/dev/null || break; sleep 1; done
    if kill -0 "$pid" 2>/dev/null; then echo "soak: the program did not end ($1)" >&2; exit 1; fi
    wait "$pid" || { echo "soak: the program failed ($1)" >&2; exit 1; }
}

session series1 exp/default/seed.exp -
watch series1 $((minutes * 60 / 3))
ended "first series"
session series2 exp/default/seed.exp Return
watch series2 $((minutes * 60 * 2 / 3))
ended "second series"

# The default colony, its queen dying at cycle 30 000, in an endless series.
python3 - "$dir/exp" <<'EOF'
import pathlib, sys
exp = pathlib.Path(sys.argv[1])
text = (exp / "default" / "seed.exp").read_bytes().decode("latin-1")
text = text.replace("Maturing Time == 12000000", "Maturing Time == 30000", 1)
head, manager = text.split("BEGIN MANAGER", 1)
lines = manager.split("\r\n")
lines[3] = "queen"      # short name
lines[6] = "-1"         # until the queen's death
lines[7] = "-1"         # endless
(exp / "queen").mkdir(exist_ok=True)
(exp / "queen" / "seed.exp").write_bytes((head + "BEGIN MANAGER" + "\r\n".join(lines)).encode("latin-1"))
EOF
session queen exp/queen/seed.exp -
watch queen $((minutes * 60))
kill -0 "$pid" 2>/dev/null || { echo "soak: the endless series ended by itself" >&2; exit 1; }
# Quit, answering No to the question whether to save (the big display, if
# open, closed first: it hides the main window); the question is kept as a
# screenshot.
xdotool search --name "^Display$" key Escape 2>/dev/null || true
sleep 1
xdotool windowactivate --sync "$win" key ctrl+q
sleep 2
import -window root "$out/quit-question.png" 2>/dev/null || true
xdotool key alt+n
ended "quit"

runs=$(ls "$dir/exp/queen" | grep -c '^simul')
if grep -E "ERROR: AddressSanitizer|runtime error" "$out/program.log"; then
    echo "soak: a sanitizer report" >&2
    exit 1
fi
echo "soak: $(( $(date +%s) - begin )) s, two series ended, $runs runs of the queen's colony begun"
awk -F, 'NR > 1 { print $2, $1 " s", $3 " kB" }' "$rss" | awk 'NR % 6 == 1'
# The menus really were used: the big display opened from the View menu.
awk -F, 'NR > 1 && $4 > 0 { seen = 1 } END { exit !seen }' "$rss" ||
    { echo "soak: the big display never opened from the View menu" >&2; exit 1; }
