#!/bin/sh
# Builds the program and takes screenshots of a walk through it (launcher,
# nest editing, agent creation, settings, simulation with a tracked
# stimulus, demography and tasks docks, big display, loading again) into
# build/screenshots/, on the offscreen platform; then again at pixel ratio 2
# into build/screenshots/ratio-2/; the replay of a finished run, at both
# ratios; then the main window's menus, docks and exported pictures into
# build/screenshots/main-window/.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
out="$(pwd)/build/screenshots"
rm -rf "$out"
mkdir -p "$out" build/screenshots-work
cd build/screenshots-work
VOLMI_SCREENSHOTS="$out" QT_QPA_PLATFORM=offscreen ../release/tests/ui/walkthrough_test
ls "$out"

# The same walk on a screen of pixel ratio 2 (an X server of its own, the
# program scaled by 2) into build/screenshots/ratio-2/: the nest view, zoomed
# or not, must be as sharp as the controls around it.
# With openbox as its window manager, the big display is maximised as on a
# desktop. Without xvfb-run, the offscreen platform is scaled instead.
screenshots_at_ratio_2() {
    mkdir -p "$out/ratio-2"
    walk=../release/tests/ui/walkthrough_test
    if command -v xvfb-run >/dev/null; then
        VOLMI_SCREENSHOTS="$out/ratio-2" QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=xcb \
            xvfb-run -a -s "-screen 0 3200x2000x24" sh -c \
            'command -v openbox >/dev/null && { openbox & sleep 1; }; "$0"; status=$?; kill $! 2>/dev/null; exit $status' "$walk"
    else
        VOLMI_SCREENSHOTS="$out/ratio-2" QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=offscreen "$walk"
    fi
    ls "$out/ratio-2"
}
screenshots_at_ratio_2

# The replay window on a short run made by volmi-batch, whole and with a
# damaged demography file, at scale 1 and at pixel ratio 2 (into ratio-2/).
replay_screenshots() {
    VOLMI_SCREENSHOTS="$out" QT_QPA_PLATFORM=offscreen ../release/tests/ui/replay_test screenshots
    mkdir -p "$out/ratio-2"
    VOLMI_SCREENSHOTS="$out/ratio-2" QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=offscreen \
        ../release/tests/ui/replay_test screenshots
}
replay_screenshots

# The main window's menus, docks and exported pictures, at scale 1 and at a
# device pixel ratio of 2 (QT_SCALE_FACTOR), on an offscreen screen of
# 1600 x 1000 points, into build/screenshots/main-window/ and
# build/screenshots/main-window/ratio-2/.
main_window_screenshots() {
  for ratio in 1 2; do
    folder="$out/main-window"
    [ "$ratio" = 1 ] || folder="$folder/ratio-$ratio"
    mkdir -p "$folder"
    screen="$(pwd)/screen-$ratio.json"
    printf '{"screens": [{"name": "screen", "x": 0, "y": 0, "width": %d, "height": %d}]}\n' \
      $((1600 * ratio)) $((1000 * ratio)) > "$screen"
    VOLMI_SCREENSHOTS="$folder" QT_SCALE_FACTOR="$ratio" \
      QT_QPA_PLATFORM="offscreen:configfile=$screen" ../release/tests/ui/main_window_test
    ls "$folder"
  done
}
main_window_screenshots
