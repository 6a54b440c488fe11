#!/usr/bin/env bash
# Sets everything up, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there,
# then runs the tests where threads meet under ThreadSanitizer. Exits non-zero when anything fails.
# (The plain build in build/, which scripts/run.sh uses, is not needed for the tests: every test runs in the
# sanitized build, which keeps the whole run short on a small machine.)
set -euo pipefail
cd "$(dirname "$0")/.."

# The walls first (no build needed): every include stays within the targets its own target declares.
scripts/setup.sh --packages-only
python3 scripts/check-includes.py

# Everything is built with clang, the libraries and programs file by file (not in unity batches), so that the
# project is known to build with clang as well as with gcc (the build below, and scripts/run.sh) and every file of
# it to compile on its own with its own includes of the project's headers (the standard headers are
# precompiled once for all of them); the test programs, whose files are many and small, are built in unity
# batches. Both builds fail on a warning in the project's own files (ZELVANO_WERROR).
scripts/setup.sh build-sanitize -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZELVANO_SANITIZE=ON \
  -DZELVANO_UNITY=OFF -DZELVANO_UNITY_TESTS=ON -DZELVANO_PCH=ON -DZELVANO_BENCHMARKS=OFF -DZELVANO_WERROR=ON \
  -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/testing/lsan.supp"
# The shell's tests run the app against the local services and mostly wait for it (paced clips, timers), so they
# run beside the others, two to a processor, rather than taking the processors.
ctest --test-dir build-sanitize --output-on-failure --parallel "$((2 * $(nproc)))" --timeout 600 -L '^shell$' &
shell_tests=$!
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --timeout 600 -LE '^shell$' || others_failed=1
wait "$shell_tests"
[[ -z "${others_failed:-}" ]]

# Where threads meet: run loops, threads, timers, notifications, operation queues, user defaults, the shared
# instances, and the layers that carry work between threads (the HTTP client's network thread and what stands
# on it, the movie player's reading thread, the plain request queue's thread, the core services' scheduler and
# database threads, the download engine with its install thread). Only their test programs are built, with gcc
# in unity batches; the download kill test is about files, not threads, and is left out.
ZELVANO_TARGETS="foundation_tests device_tests http_tests uikit_tests framework_tests sdk_tests media_tests appdeals_tests core_tests downloads_tests" \
  scripts/setup.sh build-tsan -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DZELVANO_TSAN=ON -DZELVANO_BENCHMARKS=OFF \
  -DZELVANO_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/testing/tsan.supp"
ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" --timeout 600 \
  -R '^(RunLoop|Thread|Timer|Clock|ManualClock|NotificationCenter|KeyValue|OperationQueue|UserDefaults|SharedInstance)[A-Za-z]*$'
ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" --timeout 600 \
  -L '^(http|uikit|framework|sdk|media|appdeals|core|device|downloads)$' -E '^DownloadKillTest$'
