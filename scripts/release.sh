#!/usr/bin/env bash
# Builds the release packages into out/release/: ConvertZORV-<version>-linux-<cpu>.tar.gz and,
# cross-built with mingw-w64, ConvertZORV-<version>-windows-x64.zip. Each holds the converter,
# README.txt for designers and the sample design. ZORV_LINUX_PACKAGE_BUILD and
# ZORV_WINDOWS_PACKAGE_BUILD name the build folders (default build/package-linux and
# build/package-windows); CI hands it the Release folders that tools/windows-test.sh built.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
need_packages mingw-w64 g++-mingw-w64-x86-64-posix
OUT="$ROOT/out/release"
mkdir -p "$OUT"

package() {
  local dir="$1"; shift
  case "$dir" in /*) ;; *) dir="$ROOT/$dir" ;; esac
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_TESTS=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" --target ConvertZORV
  (cd "$dir" && cpack -B "$OUT" >/dev/null)
}

package "${ZORV_LINUX_PACKAGE_BUILD:-build/package-linux}"
package "${ZORV_WINDOWS_PACKAGE_BUILD:-build/package-windows}" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake"
rm -rf "$OUT/_CPack_Packages"
ls -l "$OUT"/ConvertZORV-*
