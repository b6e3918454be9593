#!/bin/sh
# Runs a program under openbox once openbox has taken the display over (it runs
# its start-up command then), however long a busy machine makes that take.
dir="$(mktemp -d)" || exit 1
openbox --startup "touch $dir/ready" &
wm=$!
tries=0
while [ ! -e "$dir/ready" ]; do
  if ! kill -0 "$wm" 2>/dev/null || [ "$tries" -ge 1200 ]; then
    echo "openbox did not start" >&2
    kill "$wm" 2>/dev/null
    rm -rf "$dir"
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
"$@"
rc=$?
kill "$wm"
rm -rf "$dir"
exit "$rc"
