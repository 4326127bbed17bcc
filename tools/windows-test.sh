#!/usr/bin/env bash
# Cross-builds ConvertZORV.exe with mingw-w64 and tests it under Wine: the unit and golden
# tests through ctest, a check that it needs no DLL beside it, and the same output bytes as
# a Linux build of the same sources. As root it installs what is missing; otherwise it names it.
#   tools/windows-test.sh            everything
#   tools/windows-test.sh -R REGEX   only the ctest tests matching REGEX (ctest -R)
# ZORV_WINDOWS_BUILD picks the build folder (default build/windows; the Linux build for the
# comparison goes beside it with the suffix -linux), WINEPREFIX the Wine prefix (default: a
# folder inside the build folder, set up on first use).
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
need_packages libgtest-dev mingw-w64 g++-mingw-w64-x86-64-posix wine64

WIN_BUILD="${ZORV_WINDOWS_BUILD:-build/windows}"
case "$WIN_BUILD" in /*) ;; *) WIN_BUILD="$ROOT/$WIN_BUILD" ;; esac
LINUX_BUILD="$WIN_BUILD-linux"
export WINEPREFIX="${WINEPREFIX:-$WIN_BUILD/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"

build_in() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

echo "== Linux converter and generator ($LINUX_BUILD)"
build_in "$LINUX_BUILD" -DCMAKE_BUILD_TYPE=Release -DZORV_TESTS=OFF

echo "== ConvertZORV.exe and its tests ($WIN_BUILD)"
build_in "$WIN_BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZORV_TESTS=ON -DZORV_LINUX_BUILD_DIR="$LINUX_BUILD"

# Only system libraries may be imported.
imports="$(x86_64-w64-mingw32-objdump -p "$WIN_BUILD/ConvertZORV.exe" | sed -n 's/^\tDLL Name: //p')"
others="$(echo "$imports" | grep -viE '^(kernel32|user32|msvcrt|advapi32|ntdll)\.dll$' || true)"
if [ -n "$others" ]; then
  echo "ConvertZORV.exe needs DLLs that Windows does not have: $others" >&2
  exit 1
fi
echo "ConvertZORV.exe imports only: $(echo $imports)"
# No thread-local with a destructor: the runtime's thread key for them is deleted at exit, and
# under Wine that delete could wait for ever (the process never ended).
if x86_64-w64-mingw32-nm "$WIN_BUILD/ConvertZORV.exe" | grep -q ' __cxa_thread_atexit$'; then
  echo "ConvertZORV.exe has a thread-local with a destructor (it links __cxa_thread_atexit)" >&2
  exit 1
fi

# Two builds of one commit give the same bytes: no time stamp, a stable checksum.
echo "== ConvertZORV.exe built again ($WIN_BUILD-again)"
build_in "$WIN_BUILD-again" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZORV_TESTS=OFF
if ! cmp "$WIN_BUILD/ConvertZORV.exe" "$WIN_BUILD-again/ConvertZORV.exe"; then
  echo "Two builds of ConvertZORV.exe differ: the build is not reproducible" >&2
  exit 1
fi
echo "ConvertZORV.exe is reproducible: $(sha256sum <"$WIN_BUILD/ConvertZORV.exe" | cut -c1-16)"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Setting up the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$(sed -n 's/^ZORV_WINE:FILEPATH=//p' "$WIN_BUILD/CMakeCache.txt")" wineboot --init
fi

echo "== Tests under Wine"
# Under load Wine now and then fails to start a test program at all (it ends at once, with no
# output): such a test gets one more try. A test that fails on its own fails both.
# A test that hangs under Wine (now and then one that passed does not end) is stopped after two
# minutes and tried again, rather than holding the run for ctest's default of 25 minutes.
(cd "$WIN_BUILD" && ctest --output-on-failure --no-tests=error --repeat until-pass:2 --timeout 120 -j "$JOBS" "$@")
