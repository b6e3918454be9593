#!/usr/bin/env bash
# Builds Pellaro (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DPELLARO_TESTS=OFF >/dev/null
cmake --build build/release --target pellaro -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: Pellaro needs a graphical session." >&2
  echo "Start it under a virtual display with:  xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec build/release/pellaro "$@"
