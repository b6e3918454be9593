#!/usr/bin/env bash
# Screenshots of every window in each of its layouts at the common screen sizes,
# under a virtual display with a window manager. Usage: tools/layout-shots.sh [out-dir]
# (the test build must exist: ./test.sh or cmake --build build/test --target tst_layout).
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/layout-shots}")"
display="${PELLARO_SHOT_DISPLAY:-:31}"
for size in 1024x768 1366x768 1280x1024 1920x1080; do
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp &
  xvfb=$!
  sleep 1
  DISPLAY="$display" openbox &
  wm=$!
  sleep 1
  DISPLAY="$display" QT_QPA_PLATFORM=xcb PELLARO_SHOTS="$out" PELLARO_LAYOUT_SIZES="$size" \
    build/test/tst_layout windowWhole >"$out-$size.log" 2>&1 || true
  kill "$wm" "$xvfb"
  wait "$wm" "$xvfb" 2>/dev/null || true
done
echo "screenshots in $out"
