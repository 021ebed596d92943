#!/usr/bin/env bash
# Installs every build, run and test dependency from Debian's packages. Idempotent; quiet when
# everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libharfbuzz-dev libfontconfig-dev libicu-dev libxml2-dev libzip-dev zlib1g-dev
  libpcre2-dev libuchardet-dev libjpeg62-turbo-dev libpng-dev libgif-dev libtiff-dev nettle-dev libgnutls28-dev
  libcurl4-openssl-dev qt6-base-dev libgl-dev xvfb xauth fonts-liberation2 fonts-dejavu-core
  fonts-crosextra-carlito fonts-crosextra-caladea hunspell-en-us hunspell-cs qpdf poppler-utils
  clang libclang-rt-14-dev clang-format clang-tidy
  # black-box oracles for tests
  hunspell python3-olefile python3-msoffcrypto-tool gnutls-bin ghostscript mupdf-tools bc pcre2-utils
  python3-roman python3-num2words python3-pil libxml2-utils python3-docx unrtf
  # OpenType fonts with CFF outlines for the PDF font tests
  fonts-urw-base35
  # shaped text in PDF: a Devanagari font, and hb-shape as the oracle of its glyph ids
  fonts-lohit-deva libharfbuzz-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
