#!/usr/bin/env bash
# dev/fuzz.sh [seconds]: runs each fuzz target for that long (30 s by default) over a copy of
# its seed corpus, as many side by side as there are processors. The targets come from the
# sanitizer build (dev/sanitizer-build.sh, build-asan), which is brought up to date first:
# after the sanitizer tests that build has them already.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
dev/install-deps.sh
dev/sanitizer-build.sh --target fuzz_targets

# A failing target's log is shown and the run fails; the others run to their end.
export seconds
ls -d fuzz/corpus/*/ | xargs -P "$(nproc)" -n 1 bash -c '
  name=$(basename "$1")
  out=build-asan/fuzz
  corpus=$out/corpus/$name
  log=$out/fuzz_"$name".log
  mkdir -p "$corpus"
  cp -n "$1"* "$corpus"/ 2>/dev/null || true
  if ! "$out"/fuzz_"$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$out"/"$name"- "$corpus" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz_$name failed; the input is in $out/" >&2
    exit 1
  fi
  echo "fuzz_$name: $(grep -E "^Done" "$log" || tail -n 1 "$log")"
' _ || exit 1
