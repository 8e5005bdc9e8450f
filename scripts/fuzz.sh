#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each.
#   scripts/fuzz.sh brief   a few seconds each (part of make test); skipped
#                           cleanly when clang or its libFuzzer runtime is missing
#   scripts/fuzz.sh long    FUZZ_RUNS inputs each (10 million unless set), all at once
# FUZZ_TARGETS="program search" runs only the targets named.
# New inputs are kept in build-fuzz/corpus/NAME; the seeds in fuzz/corpus/NAME.
# An input that takes a minute counts as a hang, a finding like a crash.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-brief}
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-3}
runs=${FUZZ_RUNS:-10000000}
cxx=${FUZZ_CXX:-clang++}

case "$mode" in
  brief | long) ;;
  *) echo "usage: $0 brief|long" >&2; exit 2 ;;
esac

unavailable() {
  if [[ "$mode" == brief ]]; then
    echo "fuzz: skipped ($1)"
    exit 0
  fi
  echo "fuzz: $1" >&2
  exit 1
}

command -v "$cxx" >/dev/null 2>&1 || unavailable "$cxx not found"
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
"$cxx" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1 ||
  unavailable "$cxx cannot link libFuzzer (libclang-rt-dev)"

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRATOLIN_FUZZ=ON -DRATOLIN_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target fuzzers

targets=()
for exe in "$build"/fuzz/fuzz_*; do
  [[ -x "$exe" ]] || continue
  if [[ -n "${FUZZ_TARGETS:-}" && " $FUZZ_TARGETS " != *" ${exe##*/fuzz_} "* ]]; then continue; fi
  targets+=("$exe")
done
[[ ${#targets[@]} -gt 0 ]] || { echo "fuzz: no targets built" >&2; exit 1; }

if [[ "$mode" == brief ]]; then
  limit=(-max_total_time="$seconds")
else
  limit=(-runs="$runs")
fi

# Absolute paths: the whole-program target works in a directory of its own.
build=$(realpath "$build")
mkdir -p "$build/logs"
pids=()
for exe in "${targets[@]}"; do
  name=${exe##*/fuzz_}
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [[ -d "fuzz/corpus/$name" ]] && seeds=("$PWD/fuzz/corpus/$name")
  "$exe" "${limit[@]}" -max_len=12000 -timeout=60 -print_final_stats=1 -artifact_prefix="$build/logs/$name-" \
    "$corpus" "${seeds[@]}" >"$build/logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]##*/fuzz_}
  log="$build/logs/$name.log"
  if wait "${pids[$i]}"; then
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "fuzz: $name: ${units:-?} inputs in ${secs:-?} s, ${cov:-cov: ?}, no failure"
  else
    failed=1
    echo "fuzz: $name FAILED; the log is $log:" >&2
    tail -40 "$log" >&2
  fi
done
exit "$failed"
