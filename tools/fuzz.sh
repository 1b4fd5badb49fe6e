#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, in build/fuzz)
# and runs them.
#
#   tools/fuzz.sh SECONDS [TARGET...]   replay each target's seed corpus, then fuzz it for SECONDS
#   tools/fuzz.sh --runs N [TARGET...]  the same, for N inputs instead of a time
#   tools/fuzz.sh --list                the names of the targets
#   tools/fuzz.sh --seeds               write fuzz/corpus/ again from the game's encoders
#
# Without TARGET every target runs, one after the other. What a run finds grows in build/fuzz/corpus/TARGET
# (the seeds in fuzz/corpus/ stay as they are); a failing input is kept as build/fuzz/artifacts/TARGET-*, and
# its run's output in build/fuzz/logs/TARGET.log. Exits non-zero when any target failed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
targets=(bitstream messages host client)
build=build/fuzz

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWATER_FUZZ=ON >/dev/null &&
  cmake --build "$build" -j2 --target fuzz_seeds $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null ||
  { echo "fuzz: the build failed" >&2; exit 1; }

if [ "${1:-}" = "--seeds" ]; then
  rm -rf fuzz/corpus
  exec "$build/fuzz/fuzz_seeds" fuzz/corpus
fi

limit=()
case "${1:-}" in
  --runs) limit=(-runs="${2:?how many inputs}"); shift 2 ;;
  ''|-*) echo "usage: tools/fuzz.sh SECONDS|--runs N [TARGET...] | --list | --seeds" >&2; exit 2 ;;
  *) limit=(-max_total_time="$1"); shift ;;
esac
[ "$#" -gt 0 ] && targets=("$@")

# Leaks inside the graphics library's own start-up are not the game's.
export LSAN_OPTIONS=suppressions="$root/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/logs" "$build/artifacts"
failed=0
for t in "${targets[@]}"; do
  binary="$root/$build/fuzz/fuzz_$t"
  [ -x "$binary" ] || { echo "fuzz: no target $t" >&2; failed=1; continue; }
  mkdir -p "$build/corpus/$t"
  log="$build/logs/$t.log"
  # Room for the longest message and more, or for a join reply and some play after it.
  case "$t" in messages) max_len=128 ;; bitstream) max_len=256 ;; *) max_len=512 ;; esac
  # Run where there is no data/ folder: ships that join then have no picture to load, which is quicker.
  (cd "$build" && "$binary" -artifact_prefix="$root/$build/artifacts/$t-" -print_final_stats=1 -max_len="$max_len" "${limit[@]}" \
     "corpus/$t" "$root/fuzz/corpus/$t") >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $t: ${runs:-?} inputs, nothing found"
  else
    echo "fuzz $t: FAILED after ${runs:-?} inputs (exit $status); see $log"
    grep -m3 -E 'ERROR|runtime error|after packet|Test unit written' "$log" >&2
    failed=1
  fi
done
exit "$failed"
