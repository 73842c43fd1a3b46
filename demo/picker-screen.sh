#!/usr/bin/env bash
# Puts the picker's panel into README.md as `./run demo` draws it: the real
# wexen-picker on the development stand-in host in an 80 by 24 tmux pane, its
# screen text between the README's picker-panel markers.
#   demo/picker-screen.sh [BUILD_OUT_DIR]   (default: build/out)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/out}
for program in "$out/wexen" "$out/wexen-picker"; do
  [ -x "$program" ] || { echo "missing $program: build first (./run test)" >&2; exit 1; }
done
command -v tmux >/dev/null || { echo "tmux is missing: ./run test installs it" >&2; exit 1; }

socket=wexen-picker-screen-$$
work=$(mktemp -d)
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private home, so that nothing of the user's is read.
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 24 \
  "HOME='$work' XDG_CONFIG_HOME='$work' '$out/wexen' picker-demo --config '$root/demo/samples/picker.wexen.toml'"
# A frame is one write and the key hints come last: once they show, the panel is whole.
for _ in $(seq 100); do
  tmux -L "$socket" capture-pane -p >"$work/screen"
  grep -q 'ESC  Close' "$work/screen" && break
  sleep 0.1
done
grep -q 'ESC  Close' "$work/screen" || { echo "the picker drew no panel" >&2; exit 1; }
tmux -L "$socket" send-keys Escape

# The panel's rows, without the blank rows around them and the column before them.
panel=$(awk 'NF { rows[++n] = $0 } END { for (i = 1; i <= n; i++) print substr(rows[i], 2) }' "$work/screen")
awk -v panel="$panel" '
  /^<!-- picker-panel -->$/ { print; print "```text"; print panel; print "```"; skip = 1; next }
  /^<!-- \/picker-panel -->$/ { skip = 0 }
  !skip' "$root/README.md" >"$work/README.md"
cp "$work/README.md" "$root/README.md"
echo "wrote the picker panel into README.md"
