# The comparing half of scripts/bench, sourced by it when BENCH_BEFORE names
# a revision: uses its REPO, build, bin, work, platform, on_display, runs,
# jobs and load_before.

before_tree="$work/before"
mkdir "$before_tree"
if ! git -C "$REPO" archive "$BENCH_BEFORE" | tar -x -C "$before_tree"; then
  echo "scripts/bench: cannot take the sources of $BENCH_BEFORE" >&2
  exit 1
fi
before_commit="$(git -C "$REPO" rev-parse --short "$BENCH_BEFORE")"
after_commit="$(git -C "$REPO" rev-parse --short HEAD)"
[ -z "$(git -C "$REPO" status --porcelain)" ] || after_commit="$after_commit with changes"

echo "== building $BENCH_BEFORE ($before_commit) beside this tree"
before_build="$before_tree/build/bench"
cmake -S "$before_tree" -B "$before_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIZ_BUILD_TESTS=OFF \
  -DQUIZ_BUILD_BENCH=ON >/dev/null
cmake --build "$before_build" --parallel "$jobs" --target bench-startup-probe >/dev/null
before_bin="$before_build/bench"

echo "== generating quizzes of 300 topics and the large quiz (100 000 items)"
QT_QPA_PLATFORM=offscreen "$bin/bench-make-quiz" "$work/topics300" 300
QT_QPA_PLATFORM=offscreen "$bin/bench-make-quiz" "$work/large" --large

echo "== start-up and peak memory on $platform: $runs runs of each, before and after taking turns"
"${on_display[@]}" "$bin/bench-interleaved-runs" "$runs" 3 \
  -- empty "$bin/bench-empty-window" \
  -- text "$bin/bench-text-window" \
  -- sample-before "$before_bin/bench-startup-probe" "$REPO/examples" \
  -- sample "$bin/bench-startup-probe" "$REPO/examples" \
  -- topics300-before "$before_bin/bench-startup-probe" "$work/topics300" \
  -- topics300 "$bin/bench-startup-probe" "$work/topics300" \
  -- large-before "$before_bin/bench-startup-probe" "$work/large" \
  -- large "$bin/bench-startup-probe" "$work/large" \
  | tee "$work/startup.txt"

fuzz_rounds="${FUZZ_ROUNDS:-3}"
fuzz_seconds="${FUZZ_SECONDS:-20}"
echo "== the two fuzzers in turn: $fuzz_rounds rounds of $fuzz_seconds s each, from the committed seeds"
: >"$work/fuzz-before.txt"
: >"$work/fuzz-after.txt"
for round in $(seq "$fuzz_rounds"); do
  for side in before after; do
    tree="$REPO"
    [ "$side" = before ] && tree="$before_tree"
    rm -rf "$work/fuzz-corpus"
    mkdir "$work/fuzz-corpus"
    BUILD_JOBS="$jobs" "$tree/scripts/fuzz" "$fuzz_seconds" "$work/fuzz-corpus" >"$work/fuzz-round.txt"
    awk '$1 == "stat::average_exec_per_sec:" { print $2 }' "$work/fuzz-round.txt" >>"$work/fuzz-$side.txt"
    echo "round $round, $side: $(tail -n 1 "$work/fuzz-$side.txt") runs/s"
  done
done

load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

startup() { awk -v label="$1" -v field="$2" '$1 == label { print $field }' "$work/startup.txt"; }
# The median, smallest and largest of the numbers in file $1.
spread() { sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%.0f %.0f %.0f", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
# A start-up's median with its quartiles: "52.1 ms (50.3-54.0)".
timing() { printf '%.1f ms (%.1f-%.1f)' "$(startup "$1" 2)" "$(startup "$1" 3)" "$(startup "$1" 4)"; }
# Whether RATIO meets "OP VALUE".
verdict() { awk -v r="$1" -v op="$2" -v v="$3" 'BEGIN { print ((op == "<=") ? r <= v : r >= v) ? "met" : "NOT MET" }'; }

met=0
goals=0
rows=()
# compare MEASURE BEFORE AFTER BASELINE_LABEL BASELINE_BEFORE BASELINE_AFTER OP VALUE: the ratios of
# a measure to its baseline before and after, held to "OP VALUE" after.
compare() {
  local before_ratio after_ratio result
  before_ratio="$(ratio "$2" "$5")"
  after_ratio="$(ratio "$3" "$6")"
  result="$(verdict "$after_ratio" "$7" "$8")"
  goals=$((goals + 1))
  [ "$result" = met ] && met=$((met + 1))
  rows+=("$(printf '%-36s %-10s %7s %7s  %-7s %s' "$1" "$4" "$before_ratio" "$after_ratio" "$7 $8" "$result")")
}

empty="$(startup empty 2)"
text="$(startup text 2)"
compare "start-up, 100 000 items" "$(startup large-before 2)" "$(startup large 2)" "empty" "$empty" "$empty" "<=" 2
compare "start-up, sample quiz" "$(startup sample-before 2)" "$(startup sample 2)" "text" "$text" "$text" "<=" 1.1
compare "start-up, 300 topics" "$(startup topics300-before 2)" "$(startup topics300 2)" "sample" \
  "$(startup sample-before 2)" "$(startup sample 2)" "<=" 1.1
read -r fuzz_before fuzz_before_min fuzz_before_max <<<"$(spread "$work/fuzz-before.txt")"
read -r fuzz_after fuzz_after_min fuzz_after_max <<<"$(spread "$work/fuzz-after.txt")"
fuzz_ratio="$(ratio "$fuzz_after" "$fuzz_before")"
fuzz_result="$(verdict "$fuzz_ratio" ">=" 0.9)"
goals=$((goals + 1))
[ "$fuzz_result" = met ] && met=$((met + 1))

echo
echo "quiz-trainer before and after, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, start-ups on $platform," \
  "load average $load_before before, $load_after after"
echo "before: $BENCH_BEFORE ($before_commit); after: $after_commit"
echo
printf '%-36s %-26s %-26s\n' "start-up (median, quartiles)" before after
for label in empty text sample topics300 large; do
  if [ "$label" = empty ] || [ "$label" = text ]; then
    printf '%-36s %-26s %-26s\n' "$label window" "-" "$(timing "$label")"
  else
    printf '%-36s %-26s %-26s\n' "$label" "$(timing "$label-before")" "$(timing "$label")"
  fi
done
printf '%-36s %-26s %-26s\n' "peak memory, 100 000 items" "$(startup large-before 8) kB" "$(startup large 8) kB"
printf '%-36s %-26s %-26s\n' "fuzzer, runs per second (median, range)" \
  "$fuzz_before ($fuzz_before_min-$fuzz_before_max)" "$fuzz_after ($fuzz_after_min-$fuzz_after_max)"
echo
printf '%-36s %-10s %7s %7s  %-7s %s\n' "ratio of medians" against before after goal result
printf '%s\n' "${rows[@]}"
printf '%-36s %-10s %7s %7s  %-7s %s\n' "fuzzer, runs per second" before "1.000" "$fuzz_ratio" ">= 0.9" "$fuzz_result"
echo "$met of $goals goals met."
