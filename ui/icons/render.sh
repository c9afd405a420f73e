#!/usr/bin/env bash
# Renders loomvane.svg to loomvane-32.png: 32 x 32, an indexed PNG of bit depth 4 (at most 16
# colours), and to loomvane-SIZE.png at the other sizes the window and the hicolor theme get, in
# full colour as librsvg draws them. Needs rsvg-convert (librsvg2-bin) and ImageMagick.
#
# librsvg draws the picture, as the desktop would; ImageMagick's own SVG reader misdraws filled
# shapes. ImageMagick then maps every pixel to the fixed palette below, without dithering: the
# picture's own colours plus the few blends the rounded corners need. Its automatic quantiser
# shifts colours and turns grey corner pixels pink, so we give it the palette. Edit the palette
# together with the SVG's colours.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

palette=(
    none                   # outside the panel
    '#2e3440'              # frame and axes
    'rgba(46,52,64,0.5)'   # frame corners, antialiased against nothing
    'rgba(46,52,64,0.85)'
    '#6a6e74'              # frame corners, antialiased against the panel
    '#d0cecc'
    '#f6f3ed'
    '#fbf8f1'              # panel
    '#c9ced6'              # grid lines
    '#7a1010'              # bar outline
    '#e02424'              # bar
    '#c46060'              # the fading bar's outline
    '#f2a7a7'              # the fading bar
)
swatches=()
for colour in "${palette[@]}"; do swatches+=("xc:$colour"); done
convert -size 1x1 "${swatches[@]}" +append "$tmp/palette.png"

rsvg-convert -w 32 -h 32 "$here/loomvane.svg" -o "$tmp/rendered.png"
convert "$tmp/rendered.png" +dither -remap "$tmp/palette.png" -type PaletteAlpha \
    -define png:bit-depth=4 -strip "$here/loomvane-32.png"
identify -format '%f: %wx%h, %k colours, bit depth %[png:IHDR.bit-depth-orig]\n' \
    "$here/loomvane-32.png" 2>/dev/null || identify "$here/loomvane-32.png"

# The other sizes, as the top CMakeLists.txt lists them.
sizes=$(sed -n 's/^set(LOOMVANE_ICON_SIZES \(.*\))$/\1/p' "$here/../../CMakeLists.txt")
for size in $sizes; do
    [[ $size == 32 ]] && continue
    rsvg-convert -w "$size" -h "$size" "$here/loomvane.svg" -o "$here/loomvane-$size.png"
done
