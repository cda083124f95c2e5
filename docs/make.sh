#!/usr/bin/env bash
# Remakes the pictures of the README's tour in docs/:
#   window.png        the show in its window (a private Xvfb display, 640 x 480)
#   console.png       the marked list and its question on the window's text screen
#   cga.png, ega.png, herc.png   the same picture on the other adapters, at monitor proportions
#   samples.png       every sample picture, rendered with wpg2png
#   dia.png           the pictures of samples/dia, classic beside complete rendering
#   web.png           the page in headless Chromium, as the browser test leaves it
# Usage: docs/make.sh [BUILD_DIR]   (default: build; glimro and wpg2png must be built)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
GLIMRO=$BUILD/glimro
WPG2PNG=$BUILD/wpg2png
DOCS=$ROOT/docs
PICTURE=SHAPES.WPG
CAPTION="File: C:\\$PICTURE Press a key for next, ESC to exit."
. "$ROOT/tests/window/lib.sh"

WORK=$(mktemp -d /tmp/glimro-docs.XXXXXX)
XVFB_PID= GLIMRO_PID=
cleanup() {
  stop_glimro
  stop_xvfb
  rm -rf "$WORK"
}
trap cleanup EXIT

# The show in a window: the first picture's snapshot marks the moment it is complete.
mkdir -p "$WORK/C" "$WORK/snap"
cp "$ROOT/samples/$PICTURE" "$WORK/C/"
start_xvfb 640x480
GLIMRO_VIDEO=window GLIMRO_DISPLAY=vga GLIMRO_SCALE=integer GLIMRO_CONSOLE=terminal GLIMRO_SNAPSHOTS=$WORK/snap start_glimro "$WORK/C" "C:\\$PICTURE"
win=$(find_window)
[ -n "$win" ] || { echo "docs: no window appeared" >&2; exit 1; }
wait_until 15 test -e "$WORK/snap/0001.png" || { echo "docs: the picture was not shown" >&2; exit 1; }
window_shows "$win" "$WORK/snap/0001.png"
import -window "$win" "$WORK/window.png"
press "$win" Escape
wait_glimro 10
convert "$WORK/window.png" -strip "$DOCS/window.png"

# The console in the window: a picture marked, ESC, then the marked list and the question
# on the text screen (the default scaling, with the console's stdin at its end).
rm -rf "$WORK/snap" "$WORK/C/MARKED\$\$.\$\$\$"
mkdir -p "$WORK/snap"
(cd "$WORK/C" && GLIMRO_DRIVES="C=$WORK/C" GLIMRO_VIDEO=window GLIMRO_DISPLAY=vga \
  GLIMRO_CONSOLE=window GLIMRO_SNAPSHOTS=$WORK/snap exec "$GLIMRO" "C:\\$PICTURE" \
  </dev/null >"$WORK/out" 2>&1) &
GLIMRO_PID=$!
win=$(find_window)
[ -n "$win" ] || { echo "docs: no window appeared" >&2; exit 1; }
wait_until 15 test -e "$WORK/snap/0001.png" || { echo "docs: the picture was not shown" >&2; exit 1; }
press "$win" m
wait_until 10 grep -q "Do you wish" "$WORK/out" || { echo "docs: no marked list" >&2; exit 1; }
# Two shots half a blink apart; the brighter one has the cursor.
sleep 0.5
import -window "$win" "$WORK/console1.png"
sleep 0.25
import -window "$win" "$WORK/console2.png"
bright1=$(convert "$WORK/console1.png" -format '%[fx:mean]' info:)
bright2=$(convert "$WORK/console2.png" -format '%[fx:mean]' info:)
if awk -v a="$bright1" -v b="$bright2" 'BEGIN { exit !(a >= b) }'; then
  cp "$WORK/console1.png" "$WORK/console.png"
else
  cp "$WORK/console2.png" "$WORK/console.png"
fi
press "$win" n
wait_glimro 10
convert "$WORK/console.png" -strip "$DOCS/console.png"

# The other adapters, as their monitors showed them: 4:3, the picture wider than on VGA.
for display in cga ega herc; do
  "$WPG2PNG" -o "$WORK/$display" --display "$display" --aspect --caption "$CAPTION" \
    "$ROOT/samples/$PICTURE" >/dev/null
  convert "$WORK/$display/${PICTURE%.WPG}.png" -strip "$DOCS/$display.png"
done

# A grid of the samples, three to a row, in the order the viewer shows them.
mapfile -t samples < <(cd "$ROOT/samples" && LC_ALL=C ls -- *.WPG)
"$WPG2PNG" -o "$WORK/grid" "${samples[@]/#/$ROOT/samples/}" >/dev/null
pngs=()
for s in "${samples[@]}"; do pngs+=("$WORK/grid/${s%.WPG}.png"); done
montage "${pngs[@]}" -tile 3x -geometry 320x240+4+4 -background '#333333' -depth 8 -strip "$DOCS/samples.png"

# The Dia-made pictures: each classic (VGA) beside complete rendering, one pair to a row.
mapfile -t dia < <(cd "$ROOT/samples/dia" && LC_ALL=C ls -- *.WPG)
"$WPG2PNG" -o "$WORK/classic" "${dia[@]/#/$ROOT/samples/dia/}" >/dev/null
"$WPG2PNG" -o "$WORK/complete" --complete "${dia[@]/#/$ROOT/samples/dia/}" >/dev/null
pairs=()
for s in "${dia[@]}"; do pairs+=("$WORK/classic/${s%.WPG}.png" "$WORK/complete/${s%.WPG}.png"); done
montage "${pairs[@]}" -tile 2x -geometry 400x300+4+4 -background '#333333' -depth 8 -strip "$DOCS/dia.png"

"$ROOT/scripts/test.d/web" "$BUILD" >/dev/null || { echo "docs: the browser test failed" >&2; exit 1; }
convert "$ROOT/build-web-work/web.png" -strip "$DOCS/web.png"

echo "docs: window.png console.png cga.png ega.png herc.png samples.png dia.png web.png remade in $DOCS"
