#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build with warnings as errors (unit, real-backend and real-window tests),
# and an AddressSanitizer + UndefinedBehaviorSanitizer build (unit tests).
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
install_missing_packages
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGARONPA_WERROR=ON >/dev/null
cmake --build build -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGARONPA_WERROR=ON -DGARONPA_SANITIZE=ON \
  -DGARONPA_REAL_BACKEND=OFF -DGARONPA_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"

echo "== sanitizer build =="
(cd build-asan && ctest --output-on-failure -j"$jobs")
echo "== normal build =="
(cd build && ctest --output-on-failure -j"$jobs")
