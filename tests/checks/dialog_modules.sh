#!/usr/bin/env bash
# The dialog in both modules, read statically with a tool we did not write
# (llvm-readobj): the 32-bit module exports exactly ENTRYPOINT and
# DudaderoProc, the 64-bit one exactly PluginMain; both run the dialog with
# DialogBoxParamA and paint with GDI; only the 64-bit module, which carries
# the manifest, activates its own context around the dialog. The mingw nm
# finds the bitmap-button painter in the 32-bit module, which carries it for
# its draw-item handling, and not in the 64-bit one.
set -euo pipefail

readobj=""
for tool in llvm-readobj llvm-readobj-16 llvm-readobj-15 llvm-readobj-14; do
  if command -v "$tool" >/dev/null 2>&1; then readobj=$tool; break; fi
done
[[ -n $readobj ]] || { echo "llvm-readobj not found (apt-get install llvm)"; exit 1; }
fail() { echo "dialog_modules: FAIL: $*"; exit 1; }

exports() { "$readobj" --coff-exports "$1" | sed -n 's/^ *Name: //p' | sort | tr '\n' ' '; }
imports() { "$readobj" --coff-imports "$1" | sed -n 's/^ *Symbol: \([A-Za-z0-9_]*\).*/\1/p' | sort -u; }

m64=$QB_WIN64/Quillabrand64.8bf
m32=$QB_WIN32/Quillabrand32.8bf
for m in "$m64" "$m32"; do [[ -f $m ]] || fail "missing $m: build win64 and win32 first"; done

[[ $(exports "$m32") == "DudaderoProc ENTRYPOINT " ]] || fail "32-bit exports: $(exports "$m32")"
[[ $(exports "$m64") == "PluginMain " ]] || fail "64-bit exports: $(exports "$m64")"
echo "exports: 32-bit ENTRYPOINT and DudaderoProc, 64-bit PluginMain"

for m in "$m64" "$m32"; do
  found=$(imports "$m")
  for symbol in DialogBoxParamA EndDialog SetCapture ReleaseCapture SetTimer KillTimer BitBlt LoadBitmapA \
    CreateCompatibleDC DeleteDC CreateFontA DrawTextA; do
    grep -qx "$symbol" <<<"$found" || fail "$(basename "$m") does not import $symbol"
  done
done
actctx64=$(imports "$m64" | grep -c -E '^(CreateActCtxA|ActivateActCtx|DeactivateActCtx|ReleaseActCtx)$' || true)
actctx32=$(imports "$m32" | grep -c -E 'ActCtx' || true)
[[ $actctx64 == 4 ]] || fail "the 64-bit module imports $actctx64 of the four activation-context calls"
[[ $actctx32 == 0 ]] || fail "the 32-bit module, which has no manifest, imports activation-context calls"
echo "imports: the dialog and GDI calls in both modules; the activation context in the 64-bit one only"

# Defined code symbols, demangled, from a module's own symbol table (the
# modules are linked unstripped; a stripped one could not show the painter).
code_symbols() {  # nm, module, output file
  "$1" --defined-only --demangle "$2" >"$3.nm" 2>&1 || fail "$1 cannot read $(basename "$2")"
  sed -n 's/^[0-9a-fA-F]* [Tt] //p' "$3.nm" >"$3"
  [[ -s $3 ]] || fail "$(basename "$2") has no symbol table (stripped?)"
}
symbols32=$QB_CHECK_OUT/symbols32.txt
symbols64=$QB_CHECK_OUT/symbols64.txt
code_symbols i686-w64-mingw32-nm "$m32" "$symbols32"
code_symbols x86_64-w64-mingw32-nm "$m64" "$symbols64"
for name in PaintBitmapPushButton DrawBitmapPushButton; do
  grep -q "^$name(" "$symbols32" || fail "the 32-bit module does not carry $name"
done
grep -q '^DudaderoProc' "$symbols64" || fail "no DudaderoProc among the 64-bit module's symbols"
! grep -qE '^(Paint|Draw)BitmapPushButton\(' "$symbols64" || fail "the 64-bit module carries the bitmap-button painter"
echo "painter: PaintBitmapPushButton and DrawBitmapPushButton in the 32-bit module, neither in the 64-bit one"
echo "dialog_modules: ok"
