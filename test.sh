#!/usr/bin/env bash
# Installs what is missing, builds everything (also with the address and undefined-behaviour sanitizers) and
# runs every test: headless and loopback tests, the same under the sanitizers, and the end-to-end tests that
# drive the real game in virtual displays. Prints one summary line and exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"

scripts/setup.sh --tests || { echo "0 passed, 1 failed: setup or build"; exit 1; }

passed=0
failed=0
failures=()
run() {  # run NAME COMMAND...
  local name=$1; shift
  echo "=== $name"
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); failures+=("$name"); fi
}

run "unit and loopback tests" ctest --test-dir build/release --output-on-failure -j2 --timeout 120
run "unit and loopback tests (sanitizers)" env ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" build/sanitize/tidewater_tests --gtest_brief=1
for t in tests/e2e/test_*.py; do
  [ -e "$t" ] || continue
  run "end to end: $(basename "$t" .py)" timeout 300 /usr/bin/python3 "$t"
done

echo
[ "${#failures[@]}" -gt 0 ] && printf 'FAILED: %s\n' "${failures[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
