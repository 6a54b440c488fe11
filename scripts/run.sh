#!/usr/bin/env bash
# Sets everything up, builds, starts the local services on 127.0.0.1 and runs the app in the console.
# Usage: scripts/run.sh [app options, e.g. --script FILE]. scripts/launch.sh says where the app's container is
# kept and on which port the services listen.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
exec scripts/launch.sh "$@"
