#!/usr/bin/env bash
# Installs what is missing, builds everything (also with the address and undefined-behaviour sanitizers) and
# runs every test: headless and loopback tests, the same under the sanitizers, and the end-to-end tests that
# drive the real game in virtual displays. Prints one summary line and exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"

# section NAME: start a group of tests, noting how long the one before took; the times are listed at the end.
times=()
section_name="set-up and builds"
section_start=$SECONDS
section() {
  times+=("$(printf '%5d s  %s' $((SECONDS - section_start)) "$section_name")")
  section_name=$1
  section_start=$SECONDS
  [ -n "$1" ] && echo "=== $1"
}

scripts/setup.sh --tests || { echo "0 passed, 1 failed: setup or build"; exit 1; }

# Every process this run starts carries this mark in its environment; what is left running at the end is told
# from the other programs on the machine by it.
export TIDEWATER_TEST_RUN="$$.$(date +%s%N)"

passed=0
failed=0
failures=()
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# count GROUP PASSED FAILED STATUS: add a group's test counts; a group that failed without counting counts one.
count() {
  local name=$1 p=${2:-0} f=${3:-0} status=$4
  [ "$status" -ne 0 ] && [ "$f" -eq 0 ] && f=1
  passed=$((passed + p))
  failed=$((failed + f))
  [ "$f" -gt 0 ] && failures+=("$name")
}

# count_summary GROUP STATUS: count a group by the last "N passed, M failed" line it wrote to the log.
count_summary() {
  local ok bad
  ok=$(sed -n 's/^\([0-9]*\) passed, [0-9]* failed$/\1/p' "$log" | tail -n1)
  bad=$(sed -n 's/^[0-9]* passed, \([0-9]*\) failed$/\1/p' "$log" | tail -n1)
  count "$1" "${ok:-0}" "${bad:-0}" "$2"
}

section "layers: every include goes down, no circle"
tools/check_layers.py
status=$?
if [ "$status" -eq 0 ]; then count "layers" 1 0 0; else count "layers" 0 1 "$status"; fi
tests/tools/check_layers_test.py | tee "$log"
count_summary "layers check" "${PIPESTATUS[0]}"

section "unit and loopback tests"
scripts/isolated.sh ctest --test-dir build/release --output-on-failure -j2 --timeout 120 | tee "$log"
status=${PIPESTATUS[0]}
total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n1)
bad=$(sed -n 's/.*, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n1)
count "unit and loopback tests" "$(( ${total:-0} - ${bad:-0} ))" "${bad:-0}" "$status"

section "unit and loopback tests under the sanitizers"
# The tests of bad air that wait out long outages and play many rounds are about time, not memory: the same code
# runs under the sanitizers in the short ones (a client that gives up first and joins again, the seat table).
long_air_tests="AirTest.AQuarter*:AirTest.Joins*:AirTest.AFifteen*:AirTest.AClientDark*"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  scripts/isolated.sh build/sanitize/tidewater_tests --gtest_brief=1 --gtest_filter="-$long_air_tests" | tee "$log"
status=${PIPESTATUS[0]}
ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -n1)
bad=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -n1)
count "sanitizers" "${ok:-0}" "${bad:-0}" "$status"

# The fuzz targets: replay the seed corpus and fuzz each for a few seconds, a check that nothing came back.
for t in $(tools/fuzz.sh --list); do
  section "fuzz: $t"
  tools/fuzz.sh 5 "$t"
  status=$?
  if [ "$status" -eq 0 ]; then count "fuzz: $t" 1 0 0; else count "fuzz: $t" 0 1 "$status"; fi
done

for t in tests/e2e/test_*.py; do
  [ -e "$t" ] || continue
  name="end to end: $(basename "$t" .py)"
  section "$name"
  # On time-out the harness gets SIGTERM and ends what the test started; SIGKILL follows if it does not end.
  timeout -k 30 600 scripts/isolated.sh /usr/bin/python3 "$t"
  status=$?
  if [ "$status" -eq 0 ]; then count "$name" 1 0 0; else count "$name" 0 1 "$status"; fi
done

section "installed game and Debian package"
timeout 900 scripts/isolated.sh tests/install/check_install.sh | tee "$log"
count_summary "installed game and Debian package" "${PIPESTATUS[0]}"

section "long game (short): a host and four players, with players leaving and coming back"
timeout -k 10 300 tools/long_game.py --turns 120 --cycle 30 --pace 5 | tee "$log"
count_summary "long game" "${PIPESTATUS[0]}"

# left_over: the games, displays, valgrind runs, message boxes and scripted players of this run that still run.
left_over() {
  local env pid name
  for env in /proc/[0-9]*/environ; do
    grep -qzx "TIDEWATER_TEST_RUN=$TIDEWATER_TEST_RUN" "$env" 2>/dev/null || continue
    pid=${env#/proc/}
    pid=${pid%/environ}
    name=$(cat "/proc/$pid/comm" 2>/dev/null) || continue
    case $name in
      tidewater | Xvfb | valgrind* | memcheck-* | xmessage | scripted_player | auto_player | lossy_relay) echo "$pid $name" ;;
    esac
  done
}

section "processes left running"
left=$(left_over)
if [ -n "$left" ]; then
  echo "$left" | sed 's/^/still running: /'
  # A SIGTERM, a moment to end, then SIGKILL for whatever ignored it.
  echo "$left" | while read -r pid _; do kill -TERM "$pid" 2>/dev/null; done
  sleep 2
  left_over | while read -r pid _; do kill -KILL "$pid" 2>/dev/null; done
  count "processes left running" 0 1 1
else
  echo "none"
fi

section ""
echo
echo "Time taken:"
printf '%s\n' "${times[@]}"
printf '%5d s  in all\n' "$SECONDS"
echo
[ "${#failures[@]}" -gt 0 ] && printf 'FAILED: %s\n' "${failures[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
