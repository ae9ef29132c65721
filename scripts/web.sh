#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program as a web page into build-web/ and serves it on 127.0.0.1.
#   ./scripts/web.sh            build and serve (PORT, default 8640)
#   ./scripts/web.sh --build    build only
#   ./scripts/web.sh --single   build only the one-file page, build-web/vertamo.html
#   ./scripts/web.sh --dry-run  only print the packages this would install
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
groups=(build web)
mode=serve
for argument in "$@"; do
  case "$argument" in
    --build | --single | --dry-run)
      if [[ "$mode" != serve ]]; then
        echo "web.sh: choose one of --build, --single and --dry-run, not --$mode and $argument" >&2
        exit 2
      fi
      mode="${argument#--}" ;;
    *) echo "web.sh: unknown option \"$argument\" (known: --build, --single, --dry-run)" >&2; exit 2 ;;
  esac
done
if [[ "$mode" == dry-run ]]; then exec "$root/scripts/install-deps.sh" --dry-run "${groups[@]}"; fi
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
port="${PORT:-8640}"
echo "Serving the page at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
