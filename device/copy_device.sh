#!/usr/bin/env bash
# Makes PREFIX a fresh copy of the device template. The prefix is large and its system files
# are only read: they are linked, and what gets written (the registry files) is copied.
# Usage: copy_device.sh TEMPLATE PREFIX
set -euo pipefail
template=$1
prefix=$2
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
cp -al "$template" "$prefix"
for file in "$prefix"/*.reg; do
  cp --remove-destination "$(readlink -f "$template/$(basename "$file")")" "$file"
done
