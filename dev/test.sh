#!/usr/bin/env bash
# dev/test.sh [--sanitize] [--build-only | --no-build]: installs what is missing, builds, and
# runs every test headless under Xvfb.
# --sanitize: the same tests in the sanitizer build (dev/sanitizer-build.sh: clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan).
# --build-only builds and runs nothing; --no-build runs the tests of the build as it is (CI
# times the two apart).
# CTest's whole output goes to ctest.log in the build folder; what is shown is a count of the
# tests done (on a terminal), then the output of each test that failed and the summary. The
# exit status is CTest's.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
build=1
run=1
for argument in "$@"; do
  case $argument in
    --sanitize) sanitize=1 ;;
    --build-only) run=0 ;;
    --no-build) build=0 ;;
    *) echo "usage: dev/test.sh [--sanitize] [--build-only | --no-build]" >&2; exit 2 ;;
  esac
done

if [ "$sanitize" = 1 ]; then
  folder=build-asan
else
  folder=build
fi
if [ "$build" = 1 ]; then
  dev/install-deps.sh
  if [ "$sanitize" = 1 ]; then
    dev/sanitizer-build.sh
  else
    dev/build.sh "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
fi
[ "$run" = 1 ] || exit 0

if [ "$sanitize" = 1 ]; then
  # The runtime's __tls_get_addr hook can take a thread-local block of today's C library for
  # one of an old layout and hand the leak check a wild range to scan, which crashes it at
  # exit (seen with the GL driver's threads on two cores); thread-local blocks are still
  # scanned as heap memory without the hook.
  # Freed memory stays with the process rather than going back to the system every few
  # seconds: giving it back and faulting it in again, with the flushes it makes, was a seventh
  # of the reference solutions' time, for a tenth more resident memory. Nothing is checked less.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0:allocator_release_to_os_interval_ms=-1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
fi

# Both builds run each test program whole, in the processes tests/CMakeLists.txt shares its
# tests out to: a process's start and a program's first set-up cost more than most tests. The
# plain build shuffles the order within each process (a fixed seed, so a run can be repeated;
# set GTEST_RANDOM_SEED for another order), so that a test leaning on what an earlier one left
# behind fails in one build or the other.
if [ "$sanitize" = 0 ]; then
  export GTEST_SHUFFLE=1
  export GTEST_RANDOM_SEED=${GTEST_RANDOM_SEED:-1}
fi

# CTest runs a process per core already; the GL driver's own render threads, a set per process,
# only fight them for the cores (and make every unmapping of memory stop them all).
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}

# The tests write game roots and files into temporary folders; on a memory file system the
# writers' flushes to disk cost nothing (they were half of the controller tests' time). Only
# where one has room to spare, and only when TMPDIR was not chosen already.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] &&
  [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt $((1024 * 1024)) ]; then
  TMPDIR=$(mktemp -d /dev/shm/brenlow-tests.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi

cd "$folder"
log=ctest.log
echo "running the tests of $folder (CTest's whole output: $folder/$log)"
terminal=0
[ -t 1 ] && terminal=1
status=0
# xvfb-run -a takes the first free display number, and two runs started together can take the
# same one (the second then talks to the first's server, which goes away under it); starting
# the search at a random number keeps runs on one machine apart.
xvfb-run -a -n $((100 + RANDOM % 800)) -s '-screen 0 1024x768x24' ctest --output-on-failure -LE "^each\$" -j"$(nproc)" 2>&1 |
  tee "$log" |
  awk -v terminal="$terminal" '
    # "12/345 Test #67: name ....   Passed    0.10 sec": one test done.
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+:/ {
      split($1, count, "/")
      if ($0 !~ / Passed +[0-9.]+ sec$/)
        ++failed
      if (terminal) {
        printf "\r%d of %d tests done, %d failed", count[1], count[2], failed
        fflush()
      }
    }
    END { if (terminal && NR) print "" }' ||
  status=$?

# Each failed test with its output (from its result line to the next test's), then the
# summary; CTest pads the names with dots to the longest one, which is left out.
awk '
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+:/ { shown = $0 !~ / Passed +[0-9.]+ sec$/; gsub(/ \.\.\.+/, " ") }
  /^ +Start +[0-9]+:/ { shown = 0 }
  /^[0-9]+% tests passed/ { shown = 0; summary = 1 }
  shown || summary { print }' "$log"
exit "$status"
