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

echo "test: checks"
if ! bash tests/checks/run_checks.sh; then
  status=1
fi
exit $status
