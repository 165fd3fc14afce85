#!/usr/bin/env bash
# Installs what the build and the tests need and builds the cross-compiled dependencies once.
# Idempotent: packages already present are skipped; OpenSSL and libjpeg builds are cached outside
# the clone, keyed by version and target, so a second run costs seconds.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
CACHE=${ZELMO_DEPS_CACHE:-/var/cache/zelmo-deps}
# Pinned source package versions, shared with cmake/Deps.cmake.
while IFS='=' read -r key value; do
  case $key in [A-Z]*) printf -v "$key" '%s' "$value" ;; esac
done <"$here/dependencies.txt"
PACKAGES=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix gcc-mingw-w64-x86-64-posix gcc-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 libz-mingw-w64-dev
  wine wine64 xvfb xauth x11-utils x11-xserver-utils imagemagick xdotool
  cmake ninja-build ccache googletest g++ clang lld clang-format clang-tidy libclang-rt-14-dev
  dpkg-dev perl make locales python3 rapidjson-dev libsimdjson-dev openssl curl
  fonts-liberation fonts-wqy-microhei fonts-dejavu-core fonts-wine libxml2-dev nginx-light tinyproxy zlib1g-dev pngcheck
  libpng-dev libgif-dev libjpeg62-turbo-dev libpugixml-dev unrtf microsocks dante-server
  libreoffice-writer-nogui libxml2-utils tidy cups printer-driver-cups-pdf poppler-utils squid winbind
  python3-babel
)

log() { printf '[setup] %s\n' "$*" >&2; }
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
  # One query for all the packages: a query each took 4 seconds a run, and CI runs the set-up twice.
  local installed missing=()
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
              sed -n 's/^\([^ ]*\) install ok installed$/\1/p') || true
  for p in "${PACKAGES[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  log "installing: ${missing[*]}"
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# deb-src entries for the archives the machine already uses, derived from its deb entries (both apt
# forms); rewritten when the configuration changes.
ensure_deb_src() {
  local form changed=0
  for form in sources list; do
    local file=/etc/apt/sources.list.d/zelmo-deb-src.$form entries
    entries=$("$here/deb-src.sh" "$form")
    if [ -z "$entries" ]; then
      [ -f "$file" ] && as_root rm -f "$file" && changed=1
    elif [ "$entries" != "$(cat "$file" 2>/dev/null)" ]; then
      printf '%s\n' "$entries" | as_root tee "$file" >/dev/null && changed=1
    fi
  done
  [ $changed = 1 ] || return 0
  log "deb-src entries updated"
  # An archive without sources (a third party's) makes update complain; apt-get source says what is missing.
  as_root apt-get update -qq || log "apt-get update reported errors"
}

# Downloads a Debian source package once into $CACHE/src/<name>-<version> and unpacks it.
fetch_source() {
  local name=$1 version=$2 sha=$3 dir="$CACHE/src/$1-${2#*:}"
  if [ ! -f "$dir/.done" ]; then
    ensure_deb_src
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq --download-only "$name=$version" >/dev/null 2>&1)
    echo "$sha  $(cd "$dir" && ls ./*.dsc)" | (cd "$dir" && sha256sum -c --quiet -) ||
      { log "checksum mismatch for $name $version"; exit 1; }
    (cd "$dir" && dpkg-source -x --no-check ./*.dsc tree >/dev/null)
    touch "$dir/.done"
  fi
  echo "$dir/tree"
}

# The tests run with an en_US.UTF-8 environment, from which Wine takes code page 1252 and UTF-8 file names;
# the code-page tests run again under Russian (1251) and Japanese (932) locales, and the program's first
# start is tried under the system locales of further countries.
LOCALES=(en_US.UTF-8 ru_RU.UTF-8 ja_JP.UTF-8 de_AT.UTF-8 pt_BR.UTF-8 ar_SA.UTF-8 zh_TW.UTF-8 he_IL.UTF-8 nb_NO.UTF-8
         fil_PH.UTF-8)
ensure_locales() {
  local missing=() l
  for l in "${LOCALES[@]}"; do
    locale -a 2>/dev/null | grep -qix "${l%.UTF-8}.utf-\?8" || missing+=("$l")
  done
  [ ${#missing[@]} -eq 0 ] && return
  log "generating the locales ${missing[*]}"
  for l in "${missing[@]}"; do
    as_root sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen >/dev/null
}

# OpenSSL 3 DLLs for one mingw target, loaded by the program at run time. Extra arguments go to Configure.
build_openssl() {
  local triple=$1 target=$2 out="$CACHE/openssl-${OPENSSL_VERSION}-$1"
  shift 2
  [ -f "$out/.done" ] && return
  local src work
  src=$(fetch_source openssl "$OPENSSL_VERSION" "$OPENSSL_DSC_SHA256")
  work="$CACHE/work/openssl-$triple" && rm -rf "$work" && cp -a "$src" "$work"
  log "building OpenSSL for $triple (a few minutes)"
  (cd "$work" && ./Configure "$target" shared no-tests "$@" --cross-compile-prefix="$triple-" >/dev/null &&
    make -s -j"$(nproc)" build_libs >/dev/null 2>&1)
  rm -rf "$out" && mkdir -p "$out/bin" "$out/include"
  cp "$work"/libcrypto-3*.dll "$work"/libssl-3*.dll "$out/bin/"
  cp -r "$work/include/openssl" "$out/include/"
  rm -rf "$work"
  touch "$out/.done"
}

# Static libjpeg for one mingw target.
build_libjpeg() {
  local triple=$1 proc=$2 out="$CACHE/libjpeg-${LIBJPEG_VERSION#*:}-$1"
  [ -f "$out/.done" ] && return
  local src work
  src=$(fetch_source libjpeg-turbo "$LIBJPEG_VERSION" "$LIBJPEG_DSC_SHA256")
  work="$CACHE/work/libjpeg-$triple" && rm -rf "$work" && mkdir -p "$work"
  log "building libjpeg for $triple"
  cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_SYSTEM_PROCESSOR="$proc" -DCMAKE_C_COMPILER="$triple-gcc-posix" -DCMAKE_RC_COMPILER="$triple-windres" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF \
    -DCMAKE_INSTALL_PREFIX="$out" >/dev/null
  cmake --build "$work" >/dev/null && cmake --install "$work" >/dev/null
  rm -rf "$work"
  touch "$out/.done"
}

# The printing test's PDF queue: its private cupsd runs the PDF backend, which reads its settings only from
# /etc/cups, so the queue's own settings (where its PDF files go) are written here, as root.
prepare_pdf_queue() {
  local conf=/etc/cups/cups-pdf-ZelmoTestPDF.conf out=/var/spool/zelmo-cups-pdf
  local want="Out $out
AnonDirName $out
Label 0
Grp root"
  [ "$(cat "$conf" 2>/dev/null)" = "$want" ] || printf '%s\n' "$want" | as_root tee "$conf" >/dev/null
  as_root mkdir -p "$out"
  as_root chmod 1777 "$out"
}

# One setup at a time on this machine: concurrent runs wait for the first.
as_root mkdir -p "$CACHE" && as_root chown "$(id -u):$(id -g)" "$CACHE" && mkdir -p "$CACHE/src" "$CACHE/work"
exec 9>"$CACHE/.lock"
flock 9

install_packages
ensure_locales
prepare_pdf_queue
fetch_source openssl "$OPENSSL_VERSION" "$OPENSSL_DSC_SHA256" >/dev/null
fetch_source libjpeg-turbo "$LIBJPEG_VERSION" "$LIBJPEG_DSC_SHA256" >/dev/null
build_openssl x86_64-w64-mingw32 mingw64 & p64=$!
# The 32-bit assembler sources do not assemble with mingw's binutils; the C code paths serve there.
build_openssl i686-w64-mingw32 mingw no-asm & p32=$!
wait "$p64"
wait "$p32"
build_libjpeg x86_64-w64-mingw32 AMD64
build_libjpeg i686-w64-mingw32 X86
log "ready (cache $CACHE)"
