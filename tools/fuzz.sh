#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for a while from its seeds, then once over every file that has
# broken a loader before: its regression folder and tests/hostile/.
set -euo pipefail
cd "$(dirname "$0")/.."

# The targets: one per tests/fuzz/fuzz_<target>.cpp.
all_targets=()
for source in tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  all_targets+=("${name#fuzz_}")
done

usage() {
  cat <<EOF
usage: bash tools/fuzz.sh [SECONDS [TARGET ...]]

Builds the fuzz targets in build-fuzz (clang, AddressSanitizer, UndefinedBehaviorSanitizer),
runs each TARGET (all of them when none is named) for SECONDS (default 30) from its seeds,
then over every file that broke a loader before (tests/fuzz/regressions/<target>/ and
tests/hostile/). A crash, a leak, a sanitizer report or an input slower than 10 s fails
the run; the input is kept under build-fuzz/artifacts/.

targets: ${all_targets[*]}
EOF
}

case ${1:-} in
-h | --help) usage; exit 0 ;;
*[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, not '$1'" >&2; usage >&2; exit 2 ;;
esac
seconds=${1:-30}
shift || true
for target in "$@"; do
  [ -f "tests/fuzz/fuzz_$target.cpp" ] || { echo "fuzz.sh: no target '$target'" >&2; usage >&2; exit 2; }
done
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVELLO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"

# Absolute paths throughout: the targets change into a working folder of their own.
top=$PWD
data=$top/build-fuzz/data
hostile=$top/tests/hostile

# Which data files seed a target, and which hostile folders (named after a data file) feed it.
data_files() {
  case "$1" in
    params) echo "$data"/param.qvd ;;
    wave) echo "$data"/*.wav ;;
    image) ls "$data"/* | grep -E -i '\.(bmp|dib|png|jpe?g|tga|dds|ppm)$' || true ;;
    xfile) echo "$data"/*.x ;;
  esac
}
hostile_folders() {
  [ -d "$hostile" ] || return 0
  for folder in "$hostile"/*/; do
    folder=${folder%/}
    case "$1:$(basename "$folder")" in
      params:*.qvd | wave:*.wav | xfile:*.x) echo "$folder" ;;
      image:*.bmp | image:*.dib | image:*.png | image:*.jpg | image:*.jpeg | image:*.tga | image:*.dds | image:*.ppm) echo "$folder" ;;
    esac
  done
}

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1
export ALSOFT_DRIVERS=null
artifacts=$top/build-fuzz/artifacts
mkdir -p "$artifacts"
status=0
for target in "${targets[@]}"; do
  program=$top/build-fuzz/fuzz_$target
  corpus=$(mktemp -d)
  # The seeds are copied into a fresh corpus, which the run then grows.
  cp tests/fuzz/seeds/"$target"/* "$corpus"/ 2>/dev/null || true
  for file in $(data_files "$target"); do [ -f "$file" ] && cp "$file" "$corpus"/; done

  known=()
  for file in "$top"/tests/fuzz/regressions/"$target"/*; do [ -f "$file" ] && known+=("$file"); done
  for folder in $(hostile_folders "$target"); do
    for file in "$folder"/*; do [ -f "$file" ] && known+=("$file"); done
  done

  echo "== fuzz_$target: ${seconds} s from $(ls "$corpus" | wc -l) seeds, then ${#known[@]} known files"
  if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
         -artifact_prefix="$artifacts/${target}-" "$corpus" 2>"$artifacts/$target.log"; then
    tail -n 60 "$artifacts/$target.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^stat::peak_rss_mb' "$artifacts/$target.log" || true
  fi
  # Known files include ones made to be costly (millions of references, each held
  # to the process's memory budget), which take seconds under the sanitizers.
  if [ ${#known[@]} -gt 0 ] &&
     ! "$program" -timeout=60 -rss_limit_mb=2560 "${known[@]}" >"$artifacts/$target-known.log" 2>&1; then
    tail -n 60 "$artifacts/$target-known.log"
    status=1
  fi
  rm -rf "$corpus"
done
[ $status -eq 0 ] && echo "fuzzing: no crash, leak, sanitizer report or slow input"
exit $status
