#!/usr/bin/env bash
# Sets everything up, builds, and runs every test; then runs every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the tests where threads meet under ThreadSanitizer.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300

scripts/setup.sh build-sanitize -DZELVANO_SANITIZE=ON -DZELVANO_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --timeout 600

# Where threads meet: run loops, threads, timers, notifications, operation queues, user defaults, and the
# layers that carry work between threads (the HTTP client's network thread, the plain request queue's thread).
scripts/setup.sh build-tsan -DZELVANO_TSAN=ON -DZELVANO_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/testing/tsan.supp"
ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" --timeout 600 \
  -R '^(RunLoop|Thread|Timer|Clock|ManualClock|NotificationCenter|KeyValue|OperationQueue|UserDefaults)[A-Za-z]*\.'
# The core services add the reachability callbacks, the net-module scheduler's thread, the database thread and the
# stores shared between threads, so its tests and the device's run there whole.
ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" --timeout 600 \
  -L '^(http|uikit|framework|sdk|appdeals|core|device)$'
