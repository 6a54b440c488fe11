#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures and builds it.
# Usage: scripts/setup.sh [build-folder] [extra cmake arguments...], or scripts/setup.sh --packages-only.
# ZELVANO_TARGETS="a b ..." builds only those targets (and what they need) instead of everything
# ("benchmarks" names all the benchmark programs); ZELVANO_JOBS=N builds with N jobs (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential clang libclang-rt-14-dev cmake ninja-build pkg-config ccache lld curl python3 sqlite3
  libsqlite3-dev libyajl-dev libmsgpack-dev libexpat1-dev libplist-dev libcurl4-openssl-dev
  nettle-dev uuid-dev zlib1g-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpango1.0-dev fonts-noto-cjk libpng-dev libjpeg-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  unzip
)

# What the package check depends on: the list above and dpkg's record of what is installed, which every
# install or removal rewrites. When both are as they were at the last check that passed (the stamp), the
# packages are all there still, and the check is skipped.
packages_stamp=.cache/setup-packages
packages_state() {
  echo "${packages[*]}"
  stat -c '%y %s' /var/lib/dpkg/status 2>/dev/null || true
}
if [[ "$(cat "$packages_stamp" 2>/dev/null)" != "$(packages_state)" ]]; then
  missing=()
  for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
  done
  if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    ((EUID == 0)) || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  mkdir -p "$(dirname "$packages_stamp")"
  packages_state >"$packages_stamp"
fi

[[ "${1:-}" == "--packages-only" ]] && exit 0

build=${1:-build}
shift || true
# A configured folder is configured again only when asked with other arguments: otherwise its build re-runs the
# configuration by itself whenever a CMake file changed (or a source was added or removed).
configured_with=$build/.setup-arguments
if [[ ! -f "$build/build.ninja" || "$(cat "$configured_with" 2>/dev/null)" != "$*" ]]; then
  cmake -S . -B "$build" -G Ninja "$@" >/dev/null
  echo "$*" >"$configured_with"
fi
targets=()
for target in ${ZELVANO_TARGETS:-}; do
  targets+=(--target "$target")
done
# The compilers and the linker allocate a few hundred megabytes per file; in huge pages, where the system offers
# them, that memory costs a fraction of the page faults (a quarter less time for a file under clang).
GLIBC_TUNABLES=${GLIBC_TUNABLES:-glibc.malloc.hugetlb=1} \
  cmake --build "$build" --parallel "${ZELVANO_JOBS:-$(nproc)}" "${targets[@]}"
