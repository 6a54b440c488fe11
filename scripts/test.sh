#!/usr/bin/env bash
# Sets everything up, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there,
# and runs the tests where threads meet under ThreadSanitizer. Exits non-zero when anything fails, after every
# step has run.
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
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/testing/tsan.supp"
failed=()
# A step run in the background is stopped with the script.
trap 'jobs -p | xargs -r kill 2>/dev/null || true' EXIT

# The shell's tests run the app against the local services and mostly wait for it (paced clips, timers), so they
# run beside everything that follows, two to a processor, rather than taking the processors.
ctest --test-dir build-sanitize --output-on-failure --parallel "$((2 * $(nproc)))" --timeout 600 -L '^shell$' &
shell_tests=$!

# Where threads meet: run loops, threads, timers, notifications, operation queues, user defaults, the shared
# instances, and the layers that carry work between threads (the HTTP client's network thread and what stands
# on it, the movie player's reading thread, the plain request queue's thread, the core services' scheduler and
# database threads, the download engine with its install thread). Only their test programs are built, with gcc
# in unity batches; the download kill test is about files, not threads, and is left out. The build starts now,
# at the lowest priority: it takes the processors only while the tests leave them idle, waiting on their
# services, clocks and children. Its output is kept in its log and shown when it fails.
mkdir -p build-tsan
ZELVANO_TARGETS="foundation_tests device_tests http_tests uikit_tests framework_tests sdk_tests media_tests appdeals_tests core_tests downloads_tests" \
  nice -n 19 scripts/setup.sh build-tsan -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DZELVANO_TSAN=ON \
  -DZELVANO_BENCHMARKS=OFF -DZELVANO_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >build-tsan/build.log 2>&1 &
tsan_build=$!

ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --timeout 600 -LE '^shell$' \
  || failed+=("the sanitized tests")

if wait "$tsan_build"; then
  # The death test of the end signals is left to the sanitized build: ThreadSanitizer takes a signal itself and
  # hands it on to the program later, and one that arrives while a thread runs outside a blocking call is now and
  # then never handed on, so that a Ctrl-C the test sends is lost.
  ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" --timeout 600 \
    -R '^(RunLoop|Thread|Timer|Clock|ManualClock|NotificationCenter|KeyValue|OperationQueue|UserDefaults|SharedInstance|ProcessEnd)[A-Za-z]*$' \
    -E '^ProcessEndDeathTest$' \
    || failed+=("the thread tests of the foundation")
  ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" --timeout 600 \
    -L '^(http|uikit|framework|sdk|media|appdeals|core|device|downloads)$' -E '^DownloadKillTest$' \
    || failed+=("the thread tests of the layers")
else
  cat build-tsan/build.log
  failed+=("the ThreadSanitizer build")
fi

wait "$shell_tests" || failed+=("the shell's tests")
if ((${#failed[@]})); then
  printf 'failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
