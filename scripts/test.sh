#!/bin/sh
# Installs what is missing, builds the release preset and runs every test.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
QT_QPA_PLATFORM=offscreen ctest --preset release
