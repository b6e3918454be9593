#!/usr/bin/env bash
# Builds Pellaro (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
# PELLARO_JOBS: how many compilers run at once; all cores unless set.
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
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DPELLARO_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build/release --target pellaro -j"$jobs"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: Pellaro needs a graphical session." >&2
  echo "Start it under a virtual display with:  xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec build/release/pellaro "$@"
