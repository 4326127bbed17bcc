#!/usr/bin/env bash
# Builds everything and runs all tests: once as built for users, once under
# AddressSanitizer + UndefinedBehaviorSanitizer, once built with clang, whose warnings (errors
# here too) are not all g++'s, and once with the byte-at-a-time scans alone.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
need_packages libgtest-dev clang
# Per test: the slowest takes well under a minute even under the sanitizers on two processors; a
# test that hangs fails after this rather than after ctest's default of 25 minutes.
TEST_TIMEOUT="${TEST_TIMEOUT:-600}"
# Tests on whatever configured the folder before (scripts/convert-sample.sh turns them off), and
# a ctest that finds none fails: a check that can pass without a test cannot fail.
configure_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_TESTS=ON -DZORV_SANITIZE=OFF
(cd "$ROOT/build/release" && ctest --output-on-failure --no-tests=error --timeout "$TEST_TIMEOUT" -j "$JOBS")
configure_build build/asan -DCMAKE_BUILD_TYPE=Debug -DZORV_TESTS=ON -DZORV_SANITIZE=ON
(cd "$ROOT/build/asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --no-tests=error --timeout "$TEST_TIMEOUT" -j "$JOBS")
configure_build build/clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_TESTS=ON \
  -DZORV_SANITIZE=OFF
(cd "$ROOT/build/clang" && ctest --output-on-failure --no-tests=error --timeout "$TEST_TIMEOUT" -j "$JOBS")
# The byte-at-a-time scans alone: every test holds on the path the word and SSE2 scans must agree
# with.
configure_build build/portable -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_TESTS=ON -DZORV_SANITIZE=OFF \
  -DZORV_PORTABLE_SCAN=ON
(cd "$ROOT/build/portable" && ctest --output-on-failure --no-tests=error --timeout "$TEST_TIMEOUT" -j "$JOBS")
