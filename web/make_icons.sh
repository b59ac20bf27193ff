#!/bin/sh
# The home-screen icons named by manifest.json: 192 and 512 px PNGs drawn
# from icon.svg. Run it after changing the icon and commit the PNGs beside
# it, so that the build needs neither tool. rsvg-convert (Debian's
# librsvg2-bin) draws them; without it, ImageMagick's convert.
set -eu
cd "$(dirname "$0")"
for size in 192 512; do
  if command -v rsvg-convert >/dev/null 2>&1; then
    rsvg-convert --width "$size" --height "$size" --output "icon-$size.png" icon.svg
  else
    # The SVG's 32-unit box drawn at the density that makes it size pixels.
    convert -background none -density "$((size * 72 / 32))" icon.svg -resize "${size}x${size}" "icon-$size.png"
  fi
done
