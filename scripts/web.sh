#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program as a web page into build-web/ and serves it on 127.0.0.1.
#   ./scripts/web.sh            build and serve (PORT, default 8640)
#   ./scripts/web.sh --build    build only
#   ./scripts/web.sh --single   build only the one-file page, build-web/vertamo.html
#   ./scripts/web.sh --dist DIR build and write only the page's own files into DIR, for a
#                               web server (DIR new, empty, or an earlier --dist's)
#   ./scripts/web.sh --dry-run  only print the packages this would install
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
groups=(build web)
mode=serve
dist=""
while [[ $# -gt 0 ]]; do
  argument="$1"
  case "$argument" in
    --build | --single | --dry-run | --dist)
      if [[ "$mode" != serve ]]; then
        echo "web.sh: choose one of --build, --single, --dist and --dry-run, not --$mode and $argument" >&2
        exit 2
      fi
      mode="${argument#--}"
      if [[ "$mode" == dist ]]; then
        if [[ $# -lt 2 || -z "$2" ]]; then
          echo "web.sh: --dist needs the folder to write the page into" >&2
          exit 2
        fi
        dist="$2"
        shift
      fi ;;
    *) echo "web.sh: unknown option \"$argument\" (known: --build, --single, --dist DIR, --dry-run)" >&2; exit 2 ;;
  esac
  shift
done
if [[ "$mode" == dry-run ]]; then exec "$root/scripts/install-deps.sh" --dry-run "${groups[@]}"; fi
# Only a folder that holds nothing but a page is emptied first.
if [[ -d "$dist" ]] && find "$dist" -mindepth 1 | grep -qvE '/[^/]+\.(html|js|wasm|png|webmanifest|css|json)$'; then
  echo "web.sh: $dist holds other things than a page; give a new or empty folder" >&2
  exit 2
fi
"$root/scripts/install-deps.sh" "${groups[@]}"
out="$root/build-web"

# Debian's emscripten runs on this node and needs Debian's JavaScript modules.
export NODE_PATH=/usr/share/nodejs
node="$(command -v node)"
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$node;--no-experimental-fetch" > /dev/null
if [[ "$mode" == single ]]; then
  cmake --build "$out" -j "$(nproc)" --target vertamo_html
  echo "$out/vertamo.html"
  exit 0
fi
cmake --build "$out" -j "$(nproc)" --target vertamo world_cases curve_cases

[[ "$mode" == build ]] && exit 0
if [[ "$mode" == dist ]]; then
  files=()
  while IFS= read -r name; do files+=("$out/$name"); done < "$out/page-files.txt"  # written by the build
  mkdir -p "$dist"
  find "$dist" -mindepth 1 -maxdepth 1 -type f -delete
  cp "${files[@]}" "$dist/"
  echo "The page's ${#files[@]} files are in $dist:"
  (cd "$dist" && ls)
  exit 0
fi
port="${PORT:-8640}"
echo "Serving the page at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
