#!/usr/bin/env bash
# Screenshots of every window in each of its layouts at the common screen sizes,
# under a virtual display with a window manager. Usage: tools/layout-shots.sh [out-dir]
# (the test build must exist: ./test.sh or cmake --build build/test --target tst_layout).
# PELLARO_LAYOUT_SIZES="1024x768,1920x1080" limits the sizes; the display is a free
# one found by the X server itself, so several runs can share the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/layout-shots}")"
sizes="${PELLARO_LAYOUT_SIZES:-1024x768,1366x768,1280x1024,1920x1080}"
mkdir -p "$out"
for size in ${sizes//,/ }; do
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" &
  xvfb=$!
  read -r number <"$fifo"
  rm -f "$fifo"
  display=":$number"
  DISPLAY="$display" openbox &
  wm=$!
  sleep 1
  DISPLAY="$display" QT_QPA_PLATFORM=xcb PELLARO_SHOTS="$out" PELLARO_LAYOUT_SIZES="$size" \
    build/test/tst_layout windowWhole >"$out-$size.log" 2>&1 || true
  kill "$wm" "$xvfb"
  wait "$wm" "$xvfb" 2>/dev/null || true
done
echo "screenshots in $out"
