#!/usr/bin/env bash
# dev/sanitizer-build.sh [--target <target>]...: configures (once) and builds the sanitizer
# build in build-asan, or the targets named: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests, and the fuzz targets linked from the same libraries.
# The test command's --sanitize and the fuzz command both use it, so both build the same.
# BRENLOW_DATA_FROM=<folder>: the data set is copied from that folder, the pristine set of a
# build of this same checkout (CI's plain build), instead of made by the sanitized tools.
set -euo pipefail
cd "$(dirname "$0")/.."
dev/build.sh build-asan "$@" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DBRENLOW_SANITIZE=ON -DBRENLOW_FUZZ=ON -DBRENLOW_BENCH=OFF \
  -DBRENLOW_DATA_FROM="${BRENLOW_DATA_FROM:-}"
