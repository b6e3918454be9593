#!/usr/bin/env bash
# Builds the tests (Debug, AddressSanitizer and UndefinedBehaviorSanitizer) and runs every one.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build="${PELLARO_TEST_BUILD:-build/test}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPELLARO_SANITIZE=ON -DPELLARO_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
