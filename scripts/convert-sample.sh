#!/usr/bin/env bash
# Builds the converter when needed and converts the sample design into out/sample/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
need_packages
configure_build build/release -DCMAKE_BUILD_TYPE=Release -DZORV_TESTS=OFF
rm -rf "$ROOT/out/sample"
mkdir -p "$ROOT/out"
cp -r "$ROOT/examples/sample" "$ROOT/out/sample"
"$ROOT/build/release/ConvertZORV" "$ROOT/out/sample/castle.json"
echo
echo "Converted files are in out/sample/"
