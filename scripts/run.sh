#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running needs, builds the program (Release) and starts it.
#   ./scripts/run.sh --dry-run    only print the packages this would install
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
groups=(build run)
dry_run=false
for argument in "$@"; do
  case "$argument" in
    --dry-run) dry_run=true ;;
    *) echo "run.sh: unknown option \"$argument\" (known: --dry-run)" >&2; exit 2 ;;
  esac
done
if $dry_run; then exec "$root/scripts/install-deps.sh" --dry-run "${groups[@]}"; fi
"$root/scripts/install-deps.sh" "${groups[@]}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVERTAMO_TESTS=OFF -DVERTAMO_BENCH=OFF > /dev/null
cmake --build "$root/build" --target vertamo -j "$(nproc)"
exec "$root/build/vertamo"
