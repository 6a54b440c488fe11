#!/usr/bin/env bash
# Sets everything up, builds what the run needs, starts the local services on 127.0.0.1 and runs the app in the
# console. Usage: scripts/run.sh [app options, e.g. --script FILE]. scripts/launch.sh says where the app's
# container is kept, on which port the services listen and where the logs go.
#
# Only the app (with its bundle) and the local services (with their video clips) are built: the test programs
# are scripts/test.sh's, and the benchmarks build on request (ZELVANO_TARGETS=benchmarks scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

ZELVANO_TARGETS="zelvano zelvano-services bundle" scripts/setup.sh build
exec scripts/launch.sh "$@"
