#!/usr/bin/env bash
# The settings demo: the real wexen-settings window on the development stand-in
# backend, editing a copy of demo/samples/terminal.wexen.toml (kept after the window closes).
#   demo/settings-demo.sh BUILD_OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/out}
work=${WEXEN_DEMO_DIR:-$(mktemp -d)}
[ -f "$work/wexen.toml" ] || cp "$root/demo/samples/terminal.wexen.toml" "$work/wexen.toml"
# The favorites page ("Manage favorites...") edits the file beside it.
[ -f "$work/picker.wexen.toml" ] || cp "$root/demo/samples/picker.wexen.toml" "$work/picker.wexen.toml"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run it in a desktop session, or see demo/screenshot.sh for Xvfb." >&2
  exit 1
fi
echo "Editing $work/wexen.toml"
exec "$out/settings/wexen-settings" --config "$work/wexen.toml"
