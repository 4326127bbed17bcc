#!/usr/bin/env bash
# Builds the converter and the design generator in Release (build-perf/) and runs the benchmark:
# dense and padded generated designs of about 40 MB and 170 MB converted on all processors, two
# and one, side by side with Python's json.load of the same files, and the growth of time from
# 10 MB up. A few minutes; not part of the tests. Extra arguments go to tools/benchmark.py (see
# its --help: --baseline compares another build in the same rounds).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
need_packages time python3
cmake -S "$ROOT" -B "$ROOT/build-perf" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_TESTS=OFF \
  -DCMAKE_CXX_FLAGS= >/dev/null
# The build's progress goes to standard error: standard output is the report alone.
cmake --build "$ROOT/build-perf" -j "$JOBS" --target ConvertZORV generate_design >&2
exec python3 "$ROOT/tools/benchmark.py" \
  --converter "$ROOT/build-perf/ConvertZORV" \
  --generator "$ROOT/build-perf/tools/generate_design" "$@"
