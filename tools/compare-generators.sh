#!/usr/bin/env bash
# Two builds of the design generator on the same options: every file written, standard output,
# standard error and the exit status must be the same. For changes to the generator that must
# keep every byte (the fuzz seeds, the tests' designs and the benchmark's lean on them).
#   tools/compare-generators.sh OLD_GENERATOR NEW_GENERATOR [SCRATCH]
# Sizes tiny to large (ZORV_COMPARE_SIZES to choose others, such as huge), valid and wild, three
# indentations (ZORV_COMPARE_INDENTS), seeds 1 to 4 (ZORV_COMPARE_SEEDS); then the options that
# the fuzz script, the tests and the benchmark give, and the usage errors. Prints one line per
# difference and "N same (F files written alike), M different". Builds of g++ and clang++ write
# the same bytes too (every value is drawn in a statement of its own).
set -uo pipefail
old=$(realpath "$1") new=$(realpath "$2")
scratch=${3:-$(mktemp -d)}
same=0 different=0 files=0

# One run of each generator with the arguments given; "-" where the output folder goes.
compare() {
  local name=$1; shift
  local dir="$scratch/$name" side exe args
  rm -rf "$dir" && mkdir -p "$dir"
  for side in old new; do
    exe=$old; [ "$side" = new ] && exe=$new
    args=()
    for a in "$@"; do [ "$a" = - ] && args+=("$dir/$side") || args+=("$a"); done
    "$exe" "${args[@]}" >"$dir/$side.out" 2>"$dir/$side.err" </dev/null
    echo $? >"$dir/$side.status"
    # The folder's name is in the messages.
    sed -i "s#$dir/$side#DIR#g" "$dir/$side.err"
  done
  if { [ ! -e "$dir/old" ] && [ ! -e "$dir/new" ] || diff -r "$dir/old" "$dir/new" >/dev/null; } &&
     cmp -s "$dir/old.out" "$dir/new.out" && cmp -s "$dir/old.err" "$dir/new.err" &&
     cmp -s "$dir/old.status" "$dir/new.status"; then
    same=$((same + 1))
    [ -d "$dir/old" ] && files=$((files + $(find "$dir/old" -type f | wc -l)))
    rm -rf "$dir"
  else
    different=$((different + 1))
    echo "different: $* ($dir)"
  fi
}

for size in ${ZORV_COMPARE_SIZES:-tiny small medium large}; do
  for mode in valid wild; do
    for indent in ${ZORV_COMPARE_INDENTS:-spaces tab none}; do
      for seed in ${ZORV_COMPARE_SEEDS:-1 2 3 4}; do
        compare "$size-$mode-$indent-$seed" --size "$size" --mode "$mode" --seed "$seed" --indent "$indent" --out -
      done
    done
  done
done

# The fuzz seeds' event types, the tests' and the benchmark's shapes, the smallest and odd grids.
types=("Shop,Small Town,Temple" "Combat,Pick One Combat,Monster,Combat Treasure"
       "Encounter,Who Tries,Who Pays,Enter Password" "Text Statement,Tavern,Tavern Tales,Guided Tour"
       "Utilities,Special Items,TakePartyItems,Give Treasure" "Teleporter,Stairs,Transfer Module,Random,Chain,Rest"
       "Null,Tour,Journal" " Vault , HealParty,,Sounds" "Monster")
for mode in valid wild; do
  for i in "${!types[@]}"; do
    for seed in 0 7; do
      compare "types-$i-$mode-$seed" --size tiny --mode "$mode" --seed "$seed" --events 12 --types "${types[$i]}" --out -
      compare "types-$i-$mode-$seed-small" --size small --mode "$mode" --seed "$seed" --types "${types[$i]}" --out -
    done
  done
  for seed in 1 2 11 18446744073709551615; do
    compare "levels-$mode-$seed" --size medium --mode "$mode" --seed "$seed" --levels 6 --out -
    compare "huge-cut-$mode-$seed" --size huge --mode "$mode" --seed "$seed" --levels 1 --indent tab --out -
    compare "grid-$mode-$seed" --size small --mode "$mode" --seed "$seed" --width 1 --height 100 --events 300 --out -
    compare "empty-$mode-$seed" --size tiny --mode "$mode" --seed "$seed" --levels 0 --width 0 --height 0 --events 0 --out -
    compare "no-events-$mode-$seed" --size small --mode "$mode" --seed "$seed" --events 0 --levels 3 --out -
    compare "one-cell-$mode-$seed" --size tiny --mode "$mode" --seed "$seed" --width 1 --height 1 --out -
  done
done

# Help and usage errors.
compare help --help
compare help-short -h
compare none
compare no-seed --size tiny --mode valid --out -
compare bad-size --size vast --mode valid --seed 1 --out -
compare bad-mode --size tiny --mode odd --seed 1 --out -
compare bad-seed --size tiny --mode valid --seed 1x --out -
compare bad-levels --size tiny --mode valid --seed 1 --levels 1001 --out -
compare bad-width --size tiny --mode valid --seed 1 --width -1 --out -
compare bad-indent --size tiny --mode valid --seed 1 --indent four --out -
compare bad-type --size tiny --mode valid --seed 1 --types "Shop,Bakery" --out -
compare empty-types --size tiny --mode valid --seed 1 --types " , " --out -
compare unknown-option --size tiny --mode valid --seed 1 --colour red --out -
compare no-value --size tiny --mode valid --seed 1 --out

echo "$same same ($files files written alike), $different different"
[ "$different" = 0 ]
