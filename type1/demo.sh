#!/usr/bin/env bash
# The Type 1 round trip on Latin Modern Roman 10: dump the PFB to its
# readable form, rebuild that as a PFB, and unpack the rebuilt font to PFA.
#   demo.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUTPUT_DIR" >&2
  exit 1
fi
bin=$1/type1
out=$2
font=/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb
if [ ! -r "$font" ]; then
  echo "$0: $font is missing (Debian package lmodern)" >&2
  exit 1
fi
mkdir -p "$out"
"$bin/fontdump/fontdump" "$font" "$out/lmr10.txt"
"$bin/fontbuild/fontbuild" -b "$out/lmr10.txt" "$out/lmr10-rebuilt.pfb"
"$bin/pfbunpack/pfbunpack" "$out/lmr10-rebuilt.pfb" "$out/lmr10-rebuilt.pfa"
echo "Type 1 round trip of $font:"
echo "  readable form:  $out/lmr10.txt"
echo "  rebuilt PFB:    $out/lmr10-rebuilt.pfb"
echo "  unpacked PFA:   $out/lmr10-rebuilt.pfa"
