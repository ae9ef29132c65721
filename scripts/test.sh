#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, and runs the whole suite:
# once as built for users (Release), once under AddressSanitizer and
# UndefinedBehaviorSanitizer, the web page in chromium, and a short fuzzing run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"

run_suite() {
  local dir="$1"
  shift
  cmake -S "$root" -B "$dir" "$@" > /dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

echo "== Release build"
run_suite "$root/build" -DCMAKE_BUILD_TYPE=Release
echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERTAMO_SANITIZE=ON
echo "== The web page in chromium"
"$root/scripts/web.sh" --build
"$root/scripts/web.sh" --single
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error && node --test web_test.mjs)
echo "== Fuzzing the number reader and format (20 s)"
"$root/scripts/fuzz.sh" 20
