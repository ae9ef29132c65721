#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer target of the number reader and format with clang (with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs it for SECONDS (default 60).
# The fuzzer's output goes to build-fuzz/fuzz.log: printed whole when it finds a fault,
# else only its closing line.
#   ./scripts/fuzz.sh 3600    a longer run
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
if [[ $# -gt 1 || ! "$seconds" =~ ^[0-9]+$ ]]; then
  echo "fuzz.sh: takes one argument, the seconds to run (got $*)" >&2
  exit 2
fi
out="$root/build-fuzz"
mkdir -p "$out/corpus"
clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root" \
  "$root/tests/fuzz/number_fuzz.cpp" "$root/platform/numbers/number_reader.cpp" "$root/platform/numbers/number_format.cpp" \
  -o "$out/number_fuzz"
printf '1 2.5 -0 .5 5. 1e3 2e 0,5 4,,4 ,4 4,\n' > "$out/corpus/seed-syntax"
printf '16777216 0.000099999996 1e300 5e-324\n' > "$out/corpus/seed-format"
if ! "$out/number_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 "$out/corpus" > "$out/fuzz.log" 2>&1; then
  cat "$out/fuzz.log"
  exit 1
fi
tail -n 1 "$out/fuzz.log"
