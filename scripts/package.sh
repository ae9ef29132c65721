#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages (with the -dbgsym package) from a copy of
# the tracked files, so the build leaves the checkout as it was. SOURCE_DATE_EPOCH is the
# last commit's time unless it is set, so the same commit gives the same packages.
#   ./scripts/package.sh            source and binary packages into build-deb/
#   ./scripts/package.sh --binary   binary packages only
#   ./scripts/package.sh --dry-run  only print the packages this would install
#   OUT=DIR                         write into DIR instead of build-deb/
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
groups=(build package)
build_only=()
case "${1:-}" in
  "") ;;
  --binary) build_only=(-b) ;;
  --dry-run) exec "$root/scripts/install-deps.sh" --dry-run "${groups[@]}" ;;
  *)
    echo "package.sh: unknown option $1 (--binary, --dry-run)" >&2
    exit 2
    ;;
esac
if [[ $# -gt 1 ]]; then
  echo "package.sh: one option at most" >&2
  exit 2
fi
if ! git -C "$root" rev-parse --git-dir > /dev/null 2>&1; then
  echo "package.sh: $root is not a git checkout; build an unpacked source with dpkg-buildpackage -us -uc -b" >&2
  exit 1
fi
"$root/scripts/install-deps.sh" "${groups[@]}"

export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}"
out="${OUT:-$root/build-deb}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
source_dir="$out/vertamo-$version"
rm -rf "$source_dir"
mkdir -p "$source_dir"
# The tracked files as they are in the working tree, less those deleted there.
(cd "$root" && git ls-files -z --cached | xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
  tar --null -T - -c) | tar -x -C "$source_dir"
# Installed files keep their sources' times unless newer than SOURCE_DATE_EPOCH: all at
# that time, the packages do not depend on when each file was last edited or checked out.
find "$source_dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$source_dir" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}" \
  dpkg-buildpackage -us -uc "${build_only[@]}")
rm -rf "$source_dir"
ls "$out"/vertamo*_"$version"*
