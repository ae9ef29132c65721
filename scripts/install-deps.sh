#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the missing Debian packages of the given groups of scripts/packages.txt,
# saying once what it installs and for what; silent when all are there.
#   install-deps.sh build run              install what building and running needs
#   install-deps.sh                        every group
#   install-deps.sh --dry-run build run    print the groups' packages, each as
#                                          "package<TAB>group<TAB>missing" (or "installed")
#   PACKAGES_FILE=FILE                     read another list (the tests use this)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="${PACKAGES_FILE:-$here/packages.txt}"

dry_run=0
if [[ "${1:-}" == "--dry-run" ]]; then
  dry_run=1
  shift
fi
if [[ $# -eq 0 ]]; then
  set -- $(sed -n 's/^\[\([a-z0-9_-]*\)\].*/\1/p' "$list")
fi

declare -A wanted=() known=() why=()
for group in "$@"; do wanted[$group]=1; done

# Packages of the wanted groups, each once, in the list's order.
packages=() groups=()
declare -A seen=()
group=""
while IFS= read -r line || [[ -n "$line" ]]; do
  line="${line%%#*}"
  line="${line//$'\r'/}"
  read -r first rest <<< "$line" || true
  [[ -z "${first:-}" ]] && continue
  if [[ "$first" =~ ^\[([a-z0-9_-]+)\]$ ]]; then
    group="${BASH_REMATCH[1]}"
    known[$group]=1
    why[$group]="${rest:-$group}"
    continue
  fi
  [[ -n "$group" && -n "${wanted[$group]:-}" && -z "${seen[$first]:-}" ]] || continue
  seen[$first]=1
  packages+=("$first")
  groups+=("$group")
done < "$list"

for group in "$@"; do
  if [[ -z "${known[$group]:-}" ]]; then
    echo "install-deps.sh: no group [$group] in $list" >&2
    exit 2
  fi
done

installed() {
  # npm may come with a Node.js that is not Debian's; only without any npm is Debian's taken.
  [[ "$1" == npm ]] && command -v npm > /dev/null && return 0
  dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q "install ok installed"
}

if [[ $dry_run -eq 1 ]]; then
  count=0
  for i in "${!packages[@]}"; do
    state=installed
    installed "${packages[$i]}" || { state=missing; count=$((count + 1)); }
    printf '%s\t%s\t%s\n' "${packages[$i]}" "${groups[$i]}" "$state"
  done
  echo "$count of ${#packages[@]} packages missing; the others are already installed" >&2
  exit 0
fi

missing=()
declare -A missing_by_group=()
for i in "${!packages[@]}"; do
  pkg="${packages[$i]}"
  installed "$pkg" && continue
  missing+=("$pkg")
  missing_by_group[${groups[$i]}]+=" $pkg"
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing ${#missing[@]} Debian packages:"
for group in "$@"; do
  [[ -n "${missing_by_group[$group]:-}" ]] && echo "  for ${why[$group]}:${missing_by_group[$group]}"
done
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
