#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a normal build
# with warnings as errors (unit, real-backend and real-window tests), an
# AddressSanitizer + UndefinedBehaviorSanitizer build (unit tests), and the
# record reader's fuzz target built with clang.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
install_missing_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGARONPA_WERROR=ON -DGARONPA_TESTS=ON -DGARONPA_BENCH=ON >/dev/null
cmake --build build -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGARONPA_WERROR=ON -DGARONPA_SANITIZE=ON \
  -DGARONPA_REAL_BACKEND=OFF -DGARONPA_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"

# The record reader's fuzz target needs clang's libFuzzer; a fixed number of runs.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DGARONPA_FUZZ=ON \
  -DGARONPA_REAL_BACKEND=OFF -DGARONPA_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target record_fuzz

echo "== fuzz =="
(cd build-fuzz && ctest --output-on-failure -R '^fuzz_')
echo "== sanitizer build =="
(cd build-asan && ctest --output-on-failure -j"$jobs")
echo "== normal build =="
(cd build && ctest --output-on-failure -j"$jobs")
