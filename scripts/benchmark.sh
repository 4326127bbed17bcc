#!/usr/bin/env bash
# Builds the converter, the design generator and the native anchors (simdjson's and RapidJSON's
# parse, tools/anchor_*.cpp) in Release (build-perf/) and runs the benchmark: dense and padded
# generated designs of about 40 MB and 170 MB converted on all processors, two and one, each
# right after a json.load of the same file (a process that allocated and freed at least 1 GB)
# and right after another conversion, beside json.load, simdjson and RapidJSON, and the growth of
# time from 10 MB up. Ten minutes or so; not part of the tests. Extra arguments go to
# tools/benchmark.py (see its --help: --baseline compares another build in the same rounds,
# --pictures docs redraws the pictures of docs/performance.md).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The anchors' libraries are the benchmark's alone: the converter never links them.
need_packages time python3 libsimdjson-dev rapidjson-dev
cmake -S "$ROOT" -B "$ROOT/build-perf" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_TESTS=OFF \
  -DZORV_ANCHORS=ON -DCMAKE_CXX_FLAGS= >/dev/null
# The build's progress goes to standard error: standard output is the report alone.
cmake --build "$ROOT/build-perf" -j "$JOBS" \
  --target ConvertZORV generate_design anchor_simdjson anchor_rapidjson >&2
exec python3 "$ROOT/tools/benchmark.py" \
  --converter "$ROOT/build-perf/ConvertZORV" \
  --generator "$ROOT/build-perf/tools/generate_design" \
  --simdjson "$ROOT/build-perf/tools/anchor_simdjson" \
  --rapidjson "$ROOT/build-perf/tools/anchor_rapidjson" "$@"
