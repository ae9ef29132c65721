#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the program and its tests, and runs every stage:
# the suite as built for users (Release), the suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the web page in chromium, a short fuzzing run and the
# installed program and its Debian package. A failed stage does not stop the later
# ones. Build and test output goes to build-logs/, shown only for what failed; the end
# is one line per stage and a total. Exits non-zero when any stage failed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -gt 0 ]]; then
  echo "test.sh: takes no options or arguments (got $1)" >&2
  exit 2
fi
logs="$root/build-logs"
jobs="${JOBS:-$(nproc)}"  # JOBS=N sets how many build and test jobs run at once
mkdir -p "$logs"
"$root/scripts/install-deps.sh" build run test fuzz package web || exit 1

summary=()
total_passed=0 total_failed=0 total_skipped=0

# record NAME PASSED FAILED SKIPPED DETAIL: one stage's result.
record() {
  local name="$1" passed="$2" failed="$3" skipped="$4" detail="$5" verdict=passed
  [[ "$failed" -gt 0 ]] && verdict=failed
  summary+=("$(printf '%-18s %s: %s' "$name" "$verdict" "$detail")")
  echo "${summary[-1]}"
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped))
}

# tests N: "1 test", "N tests".
tests() { if [[ "$1" -eq 1 ]]; then echo "1 test"; else echo "$1 tests"; fi; }

# show LOG: a failed step's log, its end when it is long.
show() {
  echo "---- $1 (last 80 lines)"
  tail -n 80 "$1"
  echo "----"
}

# step LOG COMMAND...: runs a command with its output in LOG, shown if it fails.
step() {
  local log="$1"
  shift
  if "$@" > "$log" 2>&1; then return 0; fi
  show "$log"
  return 1
}

ctest_stage() {  # ctest_stage NAME BUILD_DIR CMAKE_ARGS...
  local name="$1" dir="$2" tag
  shift 2
  tag="$(basename "$dir")"
  echo "== $name"
  if ! step "$logs/$tag-configure.log" cmake -S "$root" -B "$dir" -DVERTAMO_TESTS=ON -DVERTAMO_BENCH=ON "$@" ||
     ! step "$logs/$tag-build.log" cmake --build "$dir" -j "$jobs"; then
    record "$name" 0 1 0 "the build failed (log in $logs/$tag-build.log)"
    return
  fi
  local log="$logs/$tag-ctest.log"
  (cd "$dir" && ctest --output-on-failure -j "$jobs") > "$log" 2>&1
  local status=$? line
  line="$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)"
  if [[ "$line" =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    local failed="${BASH_REMATCH[1]}" all="${BASH_REMATCH[2]}"
    local skipped
    skipped="$(grep -c '\*\*\*Skipped' "$log")"
    if [[ $status -ne 0 || $failed -gt 0 ]]; then
      grep -vE '^ *([0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +|Start +[0-9]+: )' "$log"
      [[ $failed -eq 0 ]] && failed=1
      record "$name" $((all - failed - skipped)) "$failed" "$skipped" "$failed of $(tests "$all") failed"
    else
      record "$name" $((all - skipped)) 0 "$skipped" "$(tests "$all")$( ((skipped)) && echo ", $skipped skipped")"
    fi
  else
    show "$log"
    record "$name" 0 1 0 "ctest did not finish"
  fi
}

page_stage() {
  local name="Page in chromium"
  echo "== $name"
  if ! step "$logs/web-build.log" "$root/scripts/web.sh" --build ||
     ! step "$logs/web-single.log" "$root/scripts/web.sh" --single ||
     ! step "$logs/web-npm.log" bash -c "cd '$root/tests/web' && npm ci --no-audit --no-fund --loglevel=error"; then
    record "$name" 0 1 0 "the build failed"
    return
  fi
  local log="$logs/web-test.log"
  # A line for each test as it ends, from the runner's TAP output (its form when piped).
  (cd "$root/tests/web" && node --test web_test.mjs) 2>&1 | tee "$log" |
    awk '/^ *(not )?ok [0-9]+ - / { sub(/^ */, ""); sub(/ [0-9]+ - /, " - "); printf "  [%d] %s\n", ++n, $0; fflush() }'
  local status=${PIPESTATUS[0]} pass fail skipped
  pass="$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log")"
  fail="$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log")"
  skipped="$(sed -n 's/^# skipped \([0-9]*\)$/\1/p' "$log")"
  if [[ -z "$pass" || -z "$fail" ]]; then
    show "$log"
    record "$name" 0 1 0 "the page tests did not finish"
  elif [[ $status -ne 0 || $fail -gt 0 ]]; then
    cat "$log"
    [[ $fail -eq 0 ]] && fail=1
    record "$name" "$pass" "$fail" "${skipped:-0}" "$fail of $(tests $((pass + fail))) failed"
  else
    record "$name" "$pass" 0 "${skipped:-0}" "$(tests "$pass")"
  fi
}

fuzz_stage() {
  local name="Fuzzing (20 s)" log="$logs/fuzz.log"
  echo "== $name"
  if "$root/scripts/fuzz.sh" 20 > "$log" 2>&1; then
    local runs
    runs="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log")"
    record "$name" 1 0 0 "${runs:-no count of} inputs, no fault"
  else
    cat "$log"
    record "$name" 0 1 0 "a fault was found or the fuzzer did not build (log in $log)"
  fi
}

package_stage() {
  local name="Installed package" log="$logs/package.log"
  echo "== $name"
  python3 "$root/tests/package/package_test.py" "$root/build" > "$log" 2>&1
  local status=$? ran failures=0 errors=0 skipped=0
  ran="$(sed -n 's/^Ran \([0-9]*\) tests\?.*/\1/p' "$log")"
  [[ "$(tail -n 1 "$log")" =~ failures=([0-9]+) ]] && failures="${BASH_REMATCH[1]}"
  [[ "$(tail -n 1 "$log")" =~ errors=([0-9]+) ]] && errors="${BASH_REMATCH[1]}"
  [[ "$(tail -n 1 "$log")" =~ skipped=([0-9]+) ]] && skipped="${BASH_REMATCH[1]}"
  local failed=$((failures + errors))
  if [[ -z "$ran" ]]; then
    show "$log"
    record "$name" 0 1 0 "the checks did not finish"
  elif [[ $status -ne 0 || $failed -gt 0 ]]; then
    cat "$log"
    [[ $failed -eq 0 ]] && failed=1
    record "$name" $((ran - failed - skipped)) "$failed" "$skipped" "$failed of $(tests "$ran") failed"
  else
    record "$name" $((ran - skipped)) 0 "$skipped" "$(tests "$ran")$( ((skipped)) && echo ", $skipped skipped")"
  fi
}

ctest_stage "Release suite" "$root/build" -DCMAKE_BUILD_TYPE=Release
ctest_stage "Sanitizer suite" "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERTAMO_SANITIZE=ON
page_stage
fuzz_stage
package_stage

echo
echo "== Summary (logs in $logs)"
printf '%s\n' "${summary[@]}"
line="total: $total_passed passed, $total_failed failed"
[[ $total_skipped -gt 0 ]] && line+=", $total_skipped skipped"
echo "$line"
[[ $total_failed -eq 0 ]]
