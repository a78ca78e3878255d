#!/usr/bin/env bash
# Makes the fuzz seed corpora from tiny.txt with the built tools:
#   make_corpus.sh BUILD_DIR
# The fontbuild and pfapack seeds start with the byte their fuzz targets read
# as options (low bit: PFB output; the rest: block length step).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1/type1
out=$here/corpus
mkdir -p "$out"/{fontdump,fontbuild,pfapack,pfbunpack}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bin/fontbuild/fontbuild" -b -l 250 "$here/tiny.txt" "$tmp/tiny.pfb" 2>/dev/null
"$bin/fontbuild/fontbuild" "$here/tiny.txt" "$tmp/tiny.pfa" 2>/dev/null
sed 's/ RD\b/ -|/; s/^\/RD{/\/-|{/; s/\/lenIV 4/\/lenIV 0/' "$here/tiny.txt" > "$tmp/tiny_lenIV0.txt"

cp "$tmp/tiny.pfb" "$out/fontdump/tiny.pfb"
cp "$tmp/tiny.pfa" "$out/fontdump/tiny.pfa"
"$bin/fontbuild/fontbuild" -b "$tmp/tiny_lenIV0.txt" "$out/fontdump/tiny_lenIV0.pfb" 2>/dev/null
sed 's/$/\r/' "$tmp/tiny.pfa" > "$out/fontdump/tiny_crlf.pfa"
head -c 700 "$tmp/tiny.pfb" > "$out/fontdump/tiny_cut.pfb"

{ printf '\x00'; cat "$here/tiny.txt"; } > "$out/fontbuild/tiny_pfa.txt"
{ printf '\x01'; cat "$here/tiny.txt"; } > "$out/fontbuild/tiny_pfb.txt"
{ printf '\x41'; cat "$tmp/tiny_lenIV0.txt"; } > "$out/fontbuild/tiny_lenIV0.txt"

{ printf '\x00'; cat "$tmp/tiny.pfa"; } > "$out/pfapack/tiny.pfa"
{ printf '\x07'; head -c 900 "$tmp/tiny.pfa"; } > "$out/pfapack/tiny_cut.pfa"

cp "$tmp/tiny.pfb" "$out/pfbunpack/tiny.pfb"
head -c 500 "$tmp/tiny.pfb" > "$out/pfbunpack/tiny_cut.pfb"
printf '\x80\x01\x03\x00\x00\x00ab\r\x80\x05\x80\x02\x02\x00\x00\x00\x01\xff\x80\x03' > "$out/pfbunpack/bad_type.pfb"
