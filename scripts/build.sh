#!/usr/bin/env bash
# Installs what is missing, then configures and builds the build trees:
#   build/native  Linux: native module, qbhost, unit tests, benches
#   build/win64   Windows x86_64: Quillabrand64.8bf, qbhost.exe
#   build/win32   Windows i686: Quillabrand32.8bf
# Usage: scripts/build.sh [native|win64|win32 ...]   (default: all three)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/setup.sh

trees=("$@")
if [[ ${#trees[@]} -eq 0 ]]; then
  trees=(native win64 win32)
fi

jobs=$(nproc)
for tree in "${trees[@]}"; do
  case $tree in
    native) toolchain=() ;;
    win64) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake") ;;
    win32) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake") ;;
    *) echo "build: unknown tree '$tree' (native, win64 or win32)" >&2; exit 2 ;;
  esac
  dir=build/$tree
  generator=()
  if [[ ! -f $dir/CMakeCache.txt ]]; then
    generator=(-G Ninja)
  fi
  echo "build: configuring $dir"
  cmake -S . -B "$dir" "${generator[@]}" "${toolchain[@]}" -DQB_SOURCE_CACHE="$root/build/_src"
  echo "build: building $dir"
  cmake --build "$dir" -j "$jobs"
done
echo "build: done (${trees[*]})"
