#!/usr/bin/env bash
# Installs every build, run and test dependency from Debian's packages. Idempotent; quiet when
# everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libharfbuzz-dev libfontconfig-dev libicu-dev libxml2-dev libzip-dev zlib1g-dev
  libpcre2-dev libuchardet-dev libjpeg62-turbo-dev libpng-dev libgif-dev libtiff-dev nettle-dev libgnutls28-dev
  libcurl4-openssl-dev qt6-base-dev libgl-dev xvfb xauth fonts-liberation2 fonts-dejavu-core
  fonts-crosextra-carlito fonts-crosextra-caladea hunspell-en-us hunspell-cs hunspell-de-de
  hunspell-fr-classical hunspell-it hunspell-pl hunspell-es hunspell-sk hunspell-ru hunspell-hu hunspell-ro
  hunspell-tr hunspell-pt-br qpdf poppler-utils
  clang libclang-rt-14-dev clang-format clang-tidy
  # black-box oracles for tests
  hunspell hunspell-tools python3-olefile python3-msoffcrypto-tool gnutls-bin ghostscript mupdf-tools bc pcre2-utils antiword
  python3-roman python3-num2words python3-pil libxml2-utils python3-docx unrtf
  tidy w3c-sgml-lib python3-html5lib python3-tinycss2 python3-cssselect python3-webcolors
  # another program reading our clipboard under xvfb
  xclip
  # the real pointer for the drags between the control and another program under xvfb
  xdotool
  # OpenType fonts with CFF outlines for the PDF font tests
  fonts-urw-base35
  # shaped text in PDF: a Devanagari font, and hb-shape as the oracle of its glyph ids
  fonts-lohit-deva libharfbuzz-bin
  # the main window: XKB for the lock keys of its status bar, the desktop icon theme
  libx11-dev adwaita-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Node and npm for the npm test tools below: Debian's, unless the machine has them already.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -ne 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# officecrypto-tool, an independent ECMA-376 encryptor and decryptor for the DOCX encryption
# tests: the version and its dependencies are pinned with their hashes by the lock file, installed
# outside the sources (QW_NPM_TOOLS, which the tests read too) and without running package scripts.
npm_source="$(cd "$(dirname "$0")/.." && pwd)/tests/formats/docx/crypto/officecrypto"
npm_tools="${QW_NPM_TOOLS:-$HOME/.local/share/quobrant/npm-tools}"
if ! cmp -s "$npm_source/package-lock.json" "$npm_tools/package-lock.json" ||
   [ ! -f "$npm_tools/node_modules/officecrypto-tool/package.json" ]; then
  echo "install-deps: installing officecrypto-tool into $npm_tools"
  mkdir -p "$npm_tools"
  cp "$npm_source/package.json" "$npm_source/package-lock.json" "$npm_tools/"
  (cd "$npm_tools" && npm ci --ignore-scripts --no-audit --no-fund --silent)
fi
