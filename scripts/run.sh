#!/usr/bin/env bash
# Sets everything up, builds, starts the local services on 127.0.0.1 and runs the app in the console.
# Usage: scripts/run.sh [app options, e.g. --script FILE]. The app's container (Documents, Library, tmp)
# is build/home/Application/zelvano, kept from run to run: its path holds "Application", as an app
# container's does, else the app's path helpers use fixed folders outside it. The services' log is
# build/services.log.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build

log=build/services.log
build/testing/localservices/zelvano-services --port 0 --config testing/localservices/onlineconfig.json >"$log" 2>&1 &
services=$!
trap 'kill "$services" 2>/dev/null || true; wait "$services" 2>/dev/null || true' EXIT

address=""
for _ in $(seq 1 100); do
  address=$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p' "$log")
  [[ -n "$address" ]] && break
  kill -0 "$services" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
[[ -n "$address" ]] || { echo "run: the local services did not start" >&2; exit 1; }

home=build/home/Application/zelvano
mkdir -p "$home"
build/zelvano --home "$home" --services "$address" "$@"
