#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running needs, builds the program (Release) and starts it
# with the program's own options given, or with whatever follows "--".
#   ./scripts/run.sh --dry-run            only print the packages this needs, missing or not
#   ./scripts/run.sh --lang en            starts the program as `vertamo --lang en`
#   ./scripts/run.sh -- ARGUMENTS...      passes ARGUMENTS to the program as they are
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
groups=(build run)
dry_run=false
program=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --dry-run) dry_run=true ;;
    --) shift; program+=("$@"); break ;;
    # The program's own options (vertamo --help), passed on; it checks their values.
    --values | --then | --change | --lang | --palette | --window | --measure | --render | --scale)
      if [[ $# -lt 2 ]]; then
        echo "run.sh: $1 needs a value" >&2
        exit 2
      fi
      program+=("$1" "$2")
      shift ;;
    --values=* | --then=* | --change=* | --lang=* | --palette=* | --window=* | --measure=* | --render=* | --scale=* | \
      --draw | --sum | --force | --help | --version)
      program+=("$1") ;;
    *)
      echo "run.sh: unknown option \"$1\" (known: --dry-run, the program's options, -- before anything else)" >&2
      exit 2 ;;
  esac
  shift
done
if $dry_run; then exec "$root/scripts/install-deps.sh" --dry-run "${groups[@]}"; fi
"$root/scripts/install-deps.sh" "${groups[@]}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVERTAMO_TESTS=OFF -DVERTAMO_BENCH=OFF > /dev/null
cmake --build "$root/build" --target vertamo -j "$(nproc)"
exec "$root/build/vertamo" "${program[@]}"
