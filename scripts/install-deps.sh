#!/bin/sh
# Installs the Debian packages that the build needs, when some are missing.
# With the argument "core" only what the core and the command-line tool need
# (no Qt); with "fuzz" that and clang with its libFuzzer runtime, for the
# fuzz targets. As root it runs apt-get; otherwise it prints the command to
# run.
set -e
PACKAGES="cmake ninja-build g++ libgtest-dev libcli11-dev libbenchmark-dev python3"
case "$1" in
  core) ;;
  fuzz) PACKAGES="$PACKAGES clang libclang-rt-14-dev" ;;
  *)
    # The desktop program: Qt Widgets, Charts and Svg, and fonts for the offscreen
    # platform on which its tests and screenshots run; pandas and matplotlib
    # for the plotting script and the worked study's Python (its R is run
    # where R is installed).
    PACKAGES="$PACKAGES qt6-base-dev qt6-charts-dev qt6-svg-dev fontconfig fonts-dejavu-core fonts-liberation2"
    PACKAGES="$PACKAGES python3-pandas python3-matplotlib" ;;
esac
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages:$missing" >&2
  echo "Run: sudo apt-get install -y$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq $missing
