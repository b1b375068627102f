#!/usr/bin/env bash
# Compiles sdk/host_interface.h (whose static_asserts hold every offset and size
# of the host interface's published binary layout) with the native compiler and
# both mingw-w64 compilers: g++ checks the x86_64 values on Linux,
# x86_64-w64-mingw32 the Windows x64 values, i686-w64-mingw32 the Windows x86
# values.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/layout.cpp" <<'CPP'
#include "sdk/host_interface.h"
#include "sdk/host_kit.h"
int LayoutProbe() { return static_cast<int>(sizeof(FilterRecord) + sizeof(void*)); }
CPP
failures=0
for cxx in g++ x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "sdk_layout: FAIL: $cxx not installed" >&2
    failures=$((failures + 1))
    continue
  fi
  if "$cxx" -std=c++17 -Wall -Wextra -Werror -I"$root" -c "$work/layout.cpp" -o "$work/layout.o"; then
    echo "sdk_layout: ok: $cxx"
  else
    echo "sdk_layout: FAIL: the host-interface layout does not hold for $cxx" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "sdk_layout: all checks passed"
