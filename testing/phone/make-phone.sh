#!/usr/bin/env bash
# Makes the sample phone in a container: the phone's list of installed applications (InstalledApplications.plist
# beside this script) and, for each application, its folder as the phone has it below /var/mobile/Applications
# (the list's "Path"; the simulated phone keeps that folder in <container>/Device/Applications): the
# application bundle with its program and resources, and its data in Documents. The large files are sparse:
# they read at their size, as an application's files on a phone do, and take no room on the disk.
# scripts/launch.sh runs it for a container that has no list yet. Usage: testing/phone/make-phone.sh CONTAINER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
device=${1:?usage: make-phone.sh CONTAINER}/Device

# folder (the "Path" in the list)        bundle      program   resources  data (bytes)
while read -r folder bundle program resources data; do
  app=$device/Applications/$folder
  mkdir -p "$app/$bundle.app" "$app/Documents" "$app/Library/Caches" "$app/tmp"
  truncate -s "$program" "$app/$bundle.app/$bundle"
  truncate -s "$resources" "$app/$bundle.app/Assets.car"
  truncate -s "$data" "$app/Documents/$bundle.sqlite"
done <<'APPLICATIONS'
3BB427C1-A1DA-459D-AAD1-245C92010B38    Notes       3481600   2097152    2714500
7A9D9691-46FC-4893-973C-43FAD1272A25    Weather     2936012   1887436    540672
885D6F33-E40C-4FC4-A158-FB57A6E04B64    Dictionary  4194304   1048576    17825792
FAAEDB9E-2FBF-4968-8701-1B4EE8A8FC75    Reader      5033164   3145728    28311552
F189AA6F-9DFB-45DC-A7BB-3348A6D7967B    Calculator  1258291   524288     4096
APPLICATIONS
cp "$here/InstalledApplications.plist" "$device/InstalledApplications.plist"
