#!/usr/bin/env bash
# Installs what the builds and the checks need from the Debian archive, and
# fetches the source packages of the image libraries that the Windows builds
# cross-compile (into build/_src, never committed). A second run finds
# everything in place and needs no network.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src_cache=${QB_SOURCE_CACHE:-$root/build/_src}

packages=(
  build-essential cmake ninja-build dpkg-dev python3
  mingw-w64 g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64
  wine wine64 fonts-wine xvfb xauth
  libpng-dev zlib1g-dev libjpeg-dev libgtest-dev googletest libbenchmark-dev
  llvm imagemagick libimage-exiftool-perl libjpeg-turbo-progs python3-psd-tools libxml2-utils
  clang libclang-rt-dev
)
source_packages=(libjpeg-turbo zlib libpng1.6)

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

log() { echo "setup: $*"; }

apt_updated=0
apt_update() {
  if [[ $apt_updated -eq 0 ]]; then
    log "apt-get update"
    "${sudo_cmd[@]}" apt-get update -q
    apt_updated=1
  fi
}

# Source entries: the source packages need a deb-src line for the release.
has_deb_src() {
  grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}
if ! has_deb_src; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mirror=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
  mirror=${mirror:-http://deb.debian.org/debian}
  log "adding deb-src entry for $codename main ($mirror)"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$mirror" "$codename" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/quillabrand-src.sources >/dev/null
  apt_update
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  if [[ $status != "install ok installed" ]]; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -gt 0 ]]; then
  log "installing ${missing[*]}"
  apt_update
  "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

# Source packages, unpacked with the distribution's patches applied.
mkdir -p "$src_cache"
for s in "${source_packages[@]}"; do
  if ! compgen -G "$src_cache/$s-[0-9]*/CMakeLists.txt" >/dev/null; then
    if ! compgen -G '/var/lib/apt/lists/*_source_Sources*' >/dev/null; then
      apt_update
    fi
    log "fetching source package $s"
    (cd "$src_cache" && apt-get source -q "$s")
  fi
done
log "all present"
