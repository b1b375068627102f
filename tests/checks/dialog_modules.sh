#!/usr/bin/env bash
# The dialog in both modules, read statically with a tool we did not write
# (llvm-readobj): the 32-bit module exports exactly ENTRYPOINT and
# DudaderoProc, the 64-bit one exactly PluginMain; both run the dialog with
# DialogBoxParamA and paint with GDI; only the 64-bit module, which carries
# the manifest, activates its own context around the dialog.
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
echo "dialog_modules: ok"
