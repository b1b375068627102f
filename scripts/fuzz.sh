#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-
# behaviour sanitizers) into build/fuzz and runs each over its seed corpus
# in fuzz/corpus/<name> for the given seconds (default 300). New inputs go
# to build/fuzz/found/<name>, never into the committed corpus; a crash or a
# failed check leaves its input in build/fuzz/crashes/ and fails the run.
# Usage: scripts/fuzz.sh [SECONDS] [NAME ...]   (NAME: preset_file, png_reader, ...)
# Exits 0 without running when clang's fuzzer runtime is not installed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-300}
shift || true

if ! command -v clang++ >/dev/null ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "fuzz: clang's fuzzer runtime is not installed (packages clang, libclang-rt-dev): skipped"
  exit 0
fi

names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  for src in fuzz/*_fuzz.cpp; do
    name=$(basename "$src" _fuzz.cpp)
    names+=("$name")
  done
fi

dir=build/fuzz
generator=()
if [[ ! -f $dir/CMakeCache.txt ]]; then
  generator=(-G Ninja)
fi
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQB_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_SOURCE_CACHE="$root/build/_src" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target "${names[@]/#/fuzz_}"

mkdir -p "$dir/crashes"
status=0
for name in "${names[@]}"; do
  found="$dir/found/$name"
  mkdir -p "$found"
  log="$dir/$name.log"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
       -artifact_prefix="$dir/crashes/$name-" "$found" "fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' || true)
    echo "fuzz: $name: ${runs:-?} executions in ${seconds} s, ${last:-no coverage line}"
  else
    echo "fuzz: $name FAILED (input in $dir/crashes/, log $log):"
    grep -E 'ERROR|fuzz check failed|SUMMARY' "$log" | head -n 5 || true
    status=1
  fi
done
exit $status
