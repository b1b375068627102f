#!/usr/bin/env bash
# Reads the sources and fails on an include against the direction of the
# layers, lowest first:
#   resources (resource_ids.h) -> platform -> sdk -> params -> image -> effect
#   -> records -> render -> files -> ui -> core -> the window side (ui/win32,
#   ui/headless)
# A file may include its own layer and the layers below it. The exceptions are
# listed, each with its reason, in include_exceptions.txt; an entry that no
# longer matches an include fails too, so the list stays short.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
exceptions="$root/tests/checks/include_exceptions.txt"
cd "$root" || exit 1

layer_of() {
  case $1 in
    ui/win32/* | ui/headless/*) echo 11 ;;
    resources/*) echo 0 ;;
    platform/*) echo 1 ;;
    sdk/*) echo 2 ;;
    params/*) echo 3 ;;
    image/*) echo 4 ;;
    effect/*) echo 5 ;;
    records/*) echo 6 ;;
    render/*) echo 7 ;;
    files/*) echo 8 ;;
    ui/*) echo 9 ;;
    core/*) echo 10 ;;
    *) echo -1 ;;
  esac
}

# FROM INCLUDED pairs of the exceptions; every entry needs a reason.
declare -A allowed=()
declare -A used=()
failures=0
while read -r from included reason; do
  [[ -z $from || $from == \#* ]] && continue
  if [[ -z $reason ]]; then
    echo "include_direction: FAIL: the exception '$from $included' gives no reason" >&2
    failures=$((failures + 1))
  fi
  allowed["$from $included"]=1
done <"$exceptions"

checked=0
while IFS= read -r file; do
  from_layer=$(layer_of "$file")
  [[ $from_layer -lt 0 ]] && continue
  while IFS= read -r included; do
    to_layer=$(layer_of "$included")
    [[ $to_layer -lt 0 || $to_layer -le $from_layer ]] && continue
    checked=$((checked + 1))
    match=""
    for entry in "${!allowed[@]}"; do
      # FROM may be a pattern: "ui/*.cpp" covers the dialog's files.
      # shellcheck disable=SC2053
      if [[ $included == "${entry#* }" && $file == ${entry%% *} ]]; then
        match=$entry
        break
      fi
    done
    if [[ -n $match ]]; then
      used["$match"]=1
    else
      echo "include_direction: FAIL: $file includes $included, a layer above it" >&2
      failures=$((failures + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find platform sdk params image effect records render files ui core -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

for entry in "${!allowed[@]}"; do
  if [[ -z ${used["$entry"]:-} ]]; then
    echo "include_direction: FAIL: the exception '$entry' matches no include; drop it" >&2
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "include_direction: all includes point down ($checked listed exceptions in use)"
