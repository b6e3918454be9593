#!/usr/bin/env bash
# Builds the tests (Debug, AddressSanitizer and UndefinedBehaviorSanitizer) and runs every one.
set -euo pipefail
cd "$(dirname "$0")"
# PELLARO_JOBS: how many compilers (and test programs) run at once; all cores unless set.
jobs="${PELLARO_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "PELLARO_JOBS must be a whole number above 0, not '$jobs'." >&2
  exit 1
fi
tools/install-deps.sh
# A compiler cache, where the machine has one, shares objects between checkouts.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
build="${PELLARO_TEST_BUILD:-build/test}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPELLARO_SANITIZE=ON -DPELLARO_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs"
cd "$build"
ctest --output-on-failure -j"$jobs" "$@"
