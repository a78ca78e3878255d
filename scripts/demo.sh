#!/usr/bin/env bash
# Builds Quillmark and runs the main job on the bundled defaults:
#  - a Type 1 round trip of Latin Modern Roman (dump, rebuild as PFB, unpack to PFA);
#  - sampleline, glyphsheet and glyphlens -z 8 on DejaVu Sans: each in a window
#    when a display is reachable, else as PNG snapshots
#    (QUILLMARK_SCREEN=snapshot:DIR) with a few scripted keys.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/build.sh build/release -DQM_BENCH=OFF -DQM_TESTS=OFF
out=$here/out
mkdir -p "$out"

if [ -x type1/demo.sh ] || [ -f type1/demo.sh ]; then
  bash type1/demo.sh build/release "$out/type1"
fi

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ -x build/release/viewers/sampleline/sampleline ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "sampleline: a window opens; keys + - u j change the size, h hinting, q quits."
    QUILLMARK_SCREEN=window build/release/viewers/sampleline/sampleline 16 "$font"
  else
    rm -rf "$out/sampleline-mono" "$out/sampleline-gray"
    QUILLMARK_SCREEN=snapshot:"$out/sampleline-mono" QUILLMARK_KEYS='uh' \
      build/release/viewers/sampleline/sampleline 16 "$font"
    QUILLMARK_SCREEN=snapshot:"$out/sampleline-gray" QUILLMARK_KEYS='+' \
      build/release/viewers/sampleline/sampleline -g 24 "$font" Quillmark
    echo "sampleline snapshots (one per screen shown):"
    echo "  mono, 16 points, then 17, then unhinted: $out/sampleline-mono/*.png"
    echo "  gray, 24 then 34 points:                 $out/sampleline-gray/*.png"
  fi
fi

if [ -x build/release/viewers/glyphsheet/glyphsheet ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "glyphsheet: a window opens; l k o i move the first glyph, + - u j change the size, h hinting, q quits."
    QUILLMARK_SCREEN=window build/release/viewers/glyphsheet/glyphsheet 24 "$font"
  else
    rm -rf "$out/glyphsheet"
    QUILLMARK_SCREEN=snapshot:"$out/glyphsheet" QUILLMARK_KEYS='0h' \
      build/release/viewers/glyphsheet/glyphsheet 24 "$font"
    echo "glyphsheet snapshots: 24 points from glyph 0, from glyph 100, then unhinted:"
    echo "  $out/glyphsheet/*.png"
  fi
fi

if [ -x build/release/viewers/glyphlens/glyphlens ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "glyphlens: a window opens at 8:1; l k step the character codes, x c v b turn, h hinting, q quits."
    QUILLMARK_SCREEN=window build/release/viewers/glyphlens/glyphlens -z 8 -p 3 -e 1 "$font"
  else
    rm -rf "$out/glyphlens"
    # Code 0, then up by tens from the first code with a glyph (the space,
    # 0x20) to 'f' and on to 'g' (0x67); then a quarter turn and unhinted.
    QUILLMARK_SCREEN=snapshot:"$out/glyphlens" QUILLMARK_KEYS='oooooooolbbbbbbbbbbbbbbbbh' \
      build/release/viewers/glyphlens/glyphlens -z 8 -p 3 -e 1 "$font"
    echo "glyphlens snapshots: code 0, on to 'g' at 8:1 with the pixel grid, turned to a quarter turn, then unhinted:"
    echo "  $out/glyphlens/*.png"
  fi
fi

# featureline: an Arabic line in DejaVu Sans shaped with its joining forms,
# right to left; K switches kerning and G the substitution.
if [ -x build/release/viewers/featureline/featureline ]; then
  arabic=$'\xd8\xa8\xd8\xb3\xd9\x85 \xd8\xa7\xd9\x84\xd9\x84\xd9\x87'
  shaping=(-u -x -s arab -f init -f medi -f fina -f rlig)
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "featureline: a window opens; K kerning, G substitution, B bitmaps, h hinting, q quits."
    QUILLMARK_SCREEN=window build/release/viewers/featureline/featureline "${shaping[@]}" -g 32 "$font" "$arabic"
  else
    rm -rf "$out/featureline"
    QUILLMARK_SCREEN=snapshot:"$out/featureline" QUILLMARK_KEYS='G' \
      build/release/viewers/featureline/featureline "${shaping[@]}" -g 32 "$font" "$arabic"
    echo "featureline snapshots: shaped, then unshaped (G): $out/featureline/*.png"
  fi
fi
