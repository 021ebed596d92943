#!/usr/bin/env bash
# Not run in CI (Chromium is heavy): renders pages of the corpus as we lay them out (our PDF
# export, each page turned into a PNG by pdftoppm) and as headless Chromium shows them, for a
# person to compare tables, lists and pictures. The images are left in OUT_DIR.
# Usage: bench/html_import/chromium_compare.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: chromium_compare.sh BUILD_DIR [OUT_DIR]}
out=${2:-$(mktemp -d)}
printdoc="$build/bench/print/printdoc"
mkdir -p "$out"
chromium=$(command -v chromium || command -v chromium-browser || true)
for name in pandoc-tables-html5.html pandoc-html-reader.html; do
  page="$root/tests/corpus/html/$name"
  if "$printdoc" "$page" --pdf "$out/$name.pdf" >/dev/null 2>&1 && command -v pdftoppm >/dev/null; then
    pdftoppm -png -r 96 "$out/$name.pdf" "$out/$name.ours"
  fi
  if [ -n "$chromium" ]; then
    timeout 60 "$chromium" --headless --no-sandbox --disable-gpu --window-size=1024,1400 \
      --screenshot="$out/$name.chromium.png" "file://$page" >/dev/null 2>&1 || true
  fi
done
[ -n "$chromium" ] || echo "chromium is not installed: no screenshots" >&2
echo "output in $out"
