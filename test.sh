#!/usr/bin/env bash
# Builds the tests (Debug, AddressSanitizer and UndefinedBehaviorSanitizer) and runs every one.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
# A compiler cache, where the machine has one, shares objects between checkouts.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
build="${PELLARO_TEST_BUILD:-build/test}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPELLARO_SANITIZE=ON -DPELLARO_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
