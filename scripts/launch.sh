#!/usr/bin/env bash
# Starts the local services on 127.0.0.1 and runs the app in the console against them; scripts/run.sh builds
# first and then calls this. Usage: scripts/launch.sh [app options, e.g. --script FILE].
#
# The app's container (Documents, Library, tmp) is kept from run to run: its path holds "Application", as an
# app container's does, else the app's path helpers use fixed folders outside it. The services listen on the
# same port for a container at every run, because the download rows keep the addresses they were started
# with: the port is kept in the file "<container>.port" beside the container (8460 the first time, 8461 for the
# installer's). When the port is taken, the run stops with a message instead of moving the services elsewhere.
#
# The installer (the app options "--delegate AppInstallerDelegate") is another application than the video
# app, and on a phone each application has a sandbox of its own: it runs in a container of its own,
# $ZELVANO_BUILD/home/Application/installer, with its own port (8461 the first time) and services log, so that
# neither application sees the other's files.
#
# Environment: ZELVANO_BUILD the build folder (default build), ZELVANO_HOME the container (default
# $ZELVANO_BUILD/home/Application/zelvano, or .../installer for the installer), ZELVANO_SERVICES_CONFIG the
# services' online configuration (default testing/localservices/onlineconfig.json). The services' log is
# "<container>.services.log", beside the container, so that runs of other containers at the same time keep
# theirs apart; the app's log lines, kept apart from the screen's text, go to "<container>.log" (started afresh
# at each run) unless the app options name another place (--log FILE, or --log - for standard error).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

application=zelvano
port=8460
previous=""
for option in "$@"; do
  if [[ "$previous" == "--delegate" && "$option" == "AppInstallerDelegate" ]]; then
    application=installer
    port=8461
  fi
  previous=$option
done

build=${ZELVANO_BUILD:-$root/build}
home=${ZELVANO_HOME:-$build/home/Application/$application}
config=${ZELVANO_SERVICES_CONFIG:-$root/testing/localservices/onlineconfig.json}
home=${home%/}
port_file=$home.port
log=$home.services.log

mkdir -p "$home"
# A new container's simulated phone starts with a few applications installed, which the installer lists.
if [[ ! -e "$home/Device/InstalledApplications.plist" ]]; then
  "$root/testing/phone/make-phone.sh" "$home"
fi
if [[ -f "$port_file" ]]; then
  port=$(tr -d '[:space:]' <"$port_file")
  [[ "$port" =~ ^[0-9]{1,5}$ ]] && ((port > 0 && port <= 65535)) || {
    echo "run: $port_file does not hold a port (1 to 65535)" >&2
    exit 1
  }
fi

port_taken() {
  echo "run: port $port on 127.0.0.1 is taken (is another run of the app still open?)." >&2
  echo "run: this container's downloads keep the services' address, so the services do not move by themselves:" >&2
  echo "run: free the port, or write another port into $port_file (unfinished downloads then fail to connect)." >&2
  exit 1
}
# The services' server shares its port with another listener that allows it, so ask first whether anyone
# answers there.
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  port_taken
fi

# The log exists before the services start, as the wait below reads it at once (the redirection of a command
# in the background is made by that command's own process, later).
: >"$log"
"$build/testing/localservices/zelvano-services" --port "$port" --config "$config" >"$log" 2>&1 &
services=$!
trap 'kill "$services" 2>/dev/null || true; wait "$services" 2>/dev/null || true' EXIT

address=""
for _ in $(seq 1 100); do
  address=$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p' "$log")
  [[ -n "$address" ]] && break
  if ! kill -0 "$services" 2>/dev/null; then
    grep -q "cannot listen" "$log" && port_taken
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
[[ -n "$address" ]] || { echo "run: the local services did not start" >&2; exit 1; }
echo "$port" >"$port_file"

app_log=(--log "$home.log")
for argument in "$@"; do
  [[ "$argument" == --log ]] && app_log=()
done
# The app runs beside this script, which waits for it and answers its exit status: a SIGTERM or SIGHUP sent to the
# script (a service manager, a closed terminal) is handed on, so that the app ends its work as at its quit; a
# Ctrl-C at the terminal reaches the app by itself (both are in the terminal's process group), and the script
# only outlives it. Its input is the script's own (a command in the background would read nothing otherwise).
"$build/zelvano" --home "$home" --services "$address" "${app_log[@]}" "$@" <&0 &
app=$!
trap 'kill -TERM "$app" 2>/dev/null || true' TERM
trap 'kill -HUP "$app" 2>/dev/null || true' HUP
trap ':' INT
status=0
while :; do
  wait "$app" && status=0 || status=$?
  kill -0 "$app" 2>/dev/null || break
done
exit "$status"
