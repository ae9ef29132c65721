#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running needs, builds the program (Release) and starts it
# with the arguments that follow the script's own options.
#   ./scripts/run.sh [--dry-run] [--] [PROGRAM ARGUMENTS...]
#   ./scripts/run.sh --dry-run       only print the packages this would need, missing or not
#   ./scripts/run.sh --lang en       starts the program as `vertamo --lang en`
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
groups=(build run)
dry_run=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --dry-run) dry_run=1 ;;
    --) shift; break ;;
    *) break ;;  # the program's own arguments: it refuses those it does not know
  esac
  shift
done
if [[ $dry_run -eq 1 ]]; then exec "$root/scripts/install-deps.sh" --dry-run "${groups[@]}"; fi
"$root/scripts/install-deps.sh" "${groups[@]}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVERTAMO_TESTS=OFF -DVERTAMO_BENCH=OFF > /dev/null
cmake --build "$root/build" --target vertamo -j "$(nproc)"
exec "$root/build/vertamo" "$@"
