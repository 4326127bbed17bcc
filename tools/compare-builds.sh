#!/usr/bin/env bash
# Two builds of the converter on the same generated designs: every output file, standard output,
# standard error and the exit status must be the same. For changes that must keep every byte.
#   tools/compare-builds.sh OLD_CONVERTER NEW_CONVERTER GENERATOR [SCRATCH]
# Sizes tiny to large (ZORV_COMPARE_SIZES to choose others, such as huge), valid and wild, three
# indentations (ZORV_COMPARE_INDENTS), two seeds (ZORV_COMPARE_SEEDS), on all processors, one and
# two (taskset). Prints one line per difference and "N same, M different".
set -uo pipefail
old=$(realpath "$1") new=$(realpath "$2") gen=$(realpath "$3")
scratch=${4:-$(mktemp -d)}
same=0 different=0
cpus_all="0-$(($(nproc) - 1))"
for size in ${ZORV_COMPARE_SIZES:-tiny small medium large}; do
  for mode in valid wild; do
    for indent in ${ZORV_COMPARE_INDENTS:-spaces tab none}; do
      for seed in ${ZORV_COMPARE_SEEDS:-1 2}; do
        case_dir="$scratch/$size-$mode-$indent-$seed"
        rm -rf "$case_dir" && mkdir -p "$case_dir/design"
        "$gen" --size "$size" --mode "$mode" --seed "$seed" --indent "$indent" --out "$case_dir/design" >/dev/null
        for cpus in "$cpus_all" 0 0,1; do
          for side in old new; do
            rm -rf "$case_dir/$side" && cp -r "$case_dir/design" "$case_dir/$side"
            exe=$old; [ "$side" = new ] && exe=$new
            (cd "$case_dir/$side" && taskset -c "$cpus" "$exe" --no-pause design.json >../$side.out 2>../$side.err </dev/null
             echo $? >../$side.status)
            # The folder's name is in the messages.
            sed -i "s#$case_dir/$side#DIR#g" "$case_dir/$side.err"
          done
          if diff -r "$case_dir/old" "$case_dir/new" >/dev/null && cmp -s "$case_dir/old.out" "$case_dir/new.out" &&
             cmp -s "$case_dir/old.err" "$case_dir/new.err" && cmp -s "$case_dir/old.status" "$case_dir/new.status"; then
            same=$((same + 1))
          else
            different=$((different + 1))
            echo "different: $size $mode $indent seed $seed cpus $cpus ($case_dir)"
          fi
        done
      done
    done
  done
done
echo "$same same, $different different"
[ "$different" = 0 ]
