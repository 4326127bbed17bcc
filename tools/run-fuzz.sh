#!/usr/bin/env bash
# Runs every fuzz target for a bounded time: tools/run-fuzz.sh [SECONDS] (60 by default).
# Builds the targets with clang in build-fuzz/ (the reader once more with the byte-at-a-time
# scans alone, in build-fuzz/portable/), makes seed corpora from examples/, the golden inputs and
# the design generator, and keeps the grown corpora and any crashing inputs under build-fuzz/
# (never in the repository). The four runs go side by side. Exits non-zero when a target
# reports a crash, a hang, a leak or a sanitizer error.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECS="${1:-60}"
BUILD="$ROOT/build-fuzz"
JOBS="$(nproc 2>/dev/null || echo 2)"

if ! command -v clang++ >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang >/dev/null
  else
    echo "run-fuzz.sh needs clang++ (libFuzzer)" >&2
    exit 1
  fi
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORV_FUZZ=ON -DZORV_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target fuzz_reader fuzz_artmap fuzz_convert generate_design
# The reader once more with the byte-at-a-time scans alone, the path the word and SSE2 scans
# must agree with.
PORTABLE="$BUILD/portable"
cmake -S "$ROOT" -B "$PORTABLE" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORV_FUZZ=ON -DZORV_TESTS=OFF -DZORV_PORTABLE_SCAN=ON >/dev/null
cmake --build "$PORTABLE" -j "$JOBS" --target fuzz_reader

# Seeds are made afresh on every run; the corpora the fuzzer grows are kept.
SEEDS="$BUILD/seeds"
rm -rf "$SEEDS"
mkdir -p "$SEEDS/reader" "$SEEDS/artmap" "$SEEDS/convert"
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  case "$f" in
    *ZORVArtMap.txt) cp "$f" "$SEEDS/artmap/example-$n" ;;
    *.json) cp "$f" "$SEEDS/reader/example-$n"; cp "$f" "$SEEDS/convert/example-$n" ;;
  esac
done < <(find "$ROOT/examples" "$ROOT/tests/golden" -type f \( -name '*.json' -o -name 'ZORVArtMap.txt' \) -print0)
for mode in valid wild; do
  for seed in 1 2 3; do
    for size in tiny small; do
      dir="$SEEDS/gen/$size-$mode-$seed"
      "$BUILD/tools/generate_design" --size "$size" --mode "$mode" --seed "$seed" --out "$dir"
      cp "$dir/design.json" "$SEEDS/reader/$size-$mode-$seed.json"
      cp "$dir/ZORVArtMap.txt" "$SEEDS/artmap/$size-$mode-$seed.txt"
    done
    # Whole conversions of the small designs are slow to mutate; tiny ones and a few event
    # types at a time keep the executions fast.
    cp "$SEEDS/gen/tiny-$mode-$seed/design.json" "$SEEDS/convert/tiny-$mode-$seed.json"
  done
done
types=("Shop,Small Town,Temple" "Combat,Pick One Combat,Monster,Combat Treasure" "Encounter,Who Tries,Who Pays,Enter Password"
       "Text Statement,Tavern,Tavern Tales,Guided Tour" "Utilities,Special Items,TakePartyItems,Give Treasure"
       "Teleporter,Stairs,Transfer Module,Random,Chain,Rest")
for i in "${!types[@]}"; do
  for mode in valid wild; do
    dir="$SEEDS/gen/types-$i-$mode"
    "$BUILD/tools/generate_design" --size tiny --mode "$mode" --seed "$i" --events 12 --types "${types[$i]}" --out "$dir"
    cp "$dir/design.json" "$SEEDS/convert/types-$i-$mode.json"
  done
done

status=0
pids=()
targets=(reader artmap convert reader-portable)
for target in "${targets[@]}"; do
  corpus="$BUILD/corpus/$target"
  artifacts="$BUILD/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  exe="$BUILD/fuzz/fuzz_$target" seeds="$SEEDS/$target"
  if [ "$target" = reader-portable ]; then exe="$PORTABLE/fuzz/fuzz_reader" seeds="$SEEDS/reader"; fi
  # Short inputs keep the executions fast; longer seeds are cut to -max_len.
  # The conversion's message boxes go to standard error: closed for the target (libFuzzer
  # keeps its own copy for reports).
  case "$target" in
    artmap) extra=(-max_len=8192) ;;
    reader*) extra=(-max_len=16384 "-dict=$ROOT/fuzz/design.dict") ;;
    convert) extra=(-max_len=65536 "-dict=$ROOT/fuzz/design.dict" -close_fd_mask=2) ;;
  esac
  "$exe" "$corpus" "$seeds" -max_total_time="$SECS" -timeout=25 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" "${extra[@]}" \
    </dev/null >"$BUILD/fuzz-$target.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  name="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz_$name: clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/fuzz-$name.log" | grep -o '[0-9]*$') runs in ${SECS}s)"
  else
    echo "fuzz_$name: FAILED, see $BUILD/fuzz-$name.log and $BUILD/artifacts/$name/" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$BUILD/fuzz-$name.log" | head -20 >&2 || true
    status=1
  fi
done
exit "$status"
