#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
install_missing_packages "${PLAY_PACKAGES[@]}"
# A build for playing: no tests, no benchmarks.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGARONPA_TESTS=OFF -DGARONPA_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target garonpa
exec build/game/garonpa
