#!/usr/bin/env bash
# Builds the release packages into out/release/: ConvertZORV-<version>-linux-<cpu>.tar.gz and,
# cross-built with mingw-w64, ConvertZORV-<version>-windows-x64.zip. Each holds the converter,
# README.txt for designers and the sample design.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
need_packages mingw-w64 g++-mingw-w64-x86-64-posix
OUT="$ROOT/out/release"
mkdir -p "$OUT"

package() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_TESTS=OFF "$@" >/dev/null
  cmake --build "$ROOT/$dir" -j "$JOBS" --target ConvertZORV
  (cd "$ROOT/$dir" && cpack -B "$OUT" >/dev/null)
}

package build/package-linux
package build/package-windows -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake"
rm -rf "$OUT/_CPack_Packages"
ls -l "$OUT"/ConvertZORV-*
