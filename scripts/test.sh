#!/usr/bin/env bash
# Installs what is missing, builds the three trees, then runs the native unit
# tests through CTest and the checks in tests/checks (Wine and outside tools).
# Ends with "checks: N passed, M failed"; exits non-zero when anything failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/build.sh

status=0
echo "test: native unit tests"
if ! ctest --test-dir build/native --output-on-failure --timeout 600 -j "$(nproc)"; then
  echo "test: native unit tests failed"
  status=1
fi

# The tests that feed hostile input to the readers run again under the
# address and undefined-behaviour sanitizers.
echo "test: sanitizer pass"
sanitized=(test_files test_host test_image test_core test_jpeg test_exports test_ui)
# And the effect: the compositor, the blend modes and the golden renders.
sanitized+=(test_effect test_blend test_golden)
# And the host calls, the clock and the SDK kit.
sanitized+=(test_sdk)
cmake -S . -B build/asan -G Ninja -DQB_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DQB_SOURCE_CACHE="$root/build/_src" >/dev/null
cmake --build build/asan -j "$(nproc)" --target "${sanitized[@]}"
for test in "${sanitized[@]}"; do
  if ! (export QB_BUILD_DIR="$root/build/asan" TMPDIR="$root/build/asan/test-tmp" \
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
        "build/asan/$test" --gtest_brief=1); then
    echo "test: $test failed under the sanitizers"
    status=1
  fi
done

# Each fuzz target runs a few seconds over its seed corpus (clang only).
echo "test: fuzz targets"
if ! bash scripts/fuzz.sh 3; then
  echo "test: a fuzz target failed"
  status=1
fi

echo "test: checks"
if ! bash tests/checks/run_checks.sh; then
  status=1
fi
exit $status
