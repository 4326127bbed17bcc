#!/usr/bin/env bash
# Converts the same designs with the Linux and the Windows executable and compares every
# output byte: the sample design (also in a folder named in Cyrillic and Japanese) and generated
# medium designs (valid and wild).
#   compare-outputs.sh LINUX_EXE WINDOWS_EXE GENERATOR [WINE]
# WINEPREFIX and WINEDEBUG are taken from the environment.
set -euo pipefail
LINUX_EXE="$1" WINDOWS_EXE="$2" GENERATOR="$3" WINE="${4:-wine}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# Folder names in other languages reach Wine as UTF-8 only under a UTF-8 locale.
export LC_ALL=C.UTF-8
SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/zorv-compare.XXXXXX")"
trap 'rm -rf "$SCRATCH"' EXIT
failed=0

# compare NAME DIR JSON: DIR holds the design, JSON its file name.
compare() {
  local name="$1" dir="$2" json="$3" lin="$SCRATCH/$1/linux" win="$SCRATCH/$1/windows"
  mkdir -p "$lin" "$win"
  cp -r "$dir"/. "$lin"
  cp -r "$dir"/. "$win"
  local status=0
  "$LINUX_EXE" "$lin/$json" </dev/null >"$SCRATCH/$name/linux.console" 2>"$SCRATCH/$name/linux.stderr" || status=$?
  if [ "$status" != 0 ]; then
    echo "$name: the Linux executable ended with status $status"; failed=1; return
  fi
  local winPath
  winPath="$("$WINE" winepath -w "$win/$json" 2>/dev/null | tr -d '\r')"
  status=0
  "$WINE" "$WINDOWS_EXE" "$winPath" </dev/null >"$SCRATCH/$name/windows.console" 2>"$SCRATCH/$name/windows.stderr" || status=$?
  if [ "$status" != 0 ]; then
    echo "$name: the Windows executable ended with status $status"; failed=1; return
  fi
  if ! diff -r "$lin" "$win" >"$SCRATCH/$name/diff"; then
    echo "$name: outputs differ:"; head -20 "$SCRATCH/$name/diff"; failed=1; return
  fi
  # The console of a Windows program ends its lines with CR LF.
  if ! tr -d '\r' <"$SCRATCH/$name/windows.console" | cmp -s - "$SCRATCH/$name/linux.console"; then
    echo "$name: console texts differ"; failed=1; return
  fi
  echo "$name: all $(find "$lin" -type f | wc -l) files identical (inputs included)"
}

mkdir -p "$SCRATCH/in/sample"
cp "$ROOT/examples/sample/castle.json" "$ROOT/examples/sample/ZORVArtMap.txt" "$SCRATCH/in/sample/"
compare sample "$SCRATCH/in/sample" castle.json
# The design's folder named in Cyrillic and Japanese: the exe's manifest sets the UTF-8 code page.
compare "sample-Замок-城" "$SCRATCH/in/sample" castle.json
for mode in valid wild; do
  "$GENERATOR" --size medium --mode "$mode" --seed 7 --out "$SCRATCH/in/medium-$mode" >/dev/null
  compare "medium-$mode" "$SCRATCH/in/medium-$mode" design.json
done
exit "$failed"
