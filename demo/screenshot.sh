#!/usr/bin/env bash
# Takes docs/settings-window.png: the real wexen-settings on the development
# stand-in backend, under a private Xvfb display.
#   demo/screenshot.sh [BUILD_OUT_DIR]   (default: build/out)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/out}
settings=$out/settings/wexen-settings
grab=$out/tools/screen-grab
for program in "$settings" "$grab" "$out/wexen"; do
  [ -x "$program" ] || { echo "missing $program: build first (./run test)" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# A free display number, then a 1280 by 900 screen at 96 DPI.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x900x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:$display
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

# A copy of the sample document, so the screenshot never edits the sample.
cp "$root/demo/samples/terminal.wexen.toml" "$work/wexen.toml"
cp "$root/demo/samples/picker.wexen.toml" "$work/picker.wexen.toml"
QT_QPA_PLATFORM=xcb "$settings" --config "$work/wexen.toml" >/dev/null 2>&1 &
app=$!
mkdir -p "$root/docs"
QT_QPA_PLATFORM=xcb "$grab" "$root/docs/settings-window.png" 4000
echo "wrote docs/settings-window.png"
