#!/usr/bin/env bash
# Rebuilds assets/coast/coastline.txt, the coastlines drawn over the hazard maps, from the Natural
# Earth land polygons (public domain) in the npm package world-atlas. Installs the pinned version
# into a temporary folder (Node.js and npm needed), so the same version always gives the same
# bytes. Usage: bash tools/mapgen/build-coast.sh [OUT_FILE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../assets/coast/coastline.txt}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
npm install --prefix "$work" --no-audit --no-fund --no-save --ignore-scripts \
    world-atlas@2.0.2 >/dev/null
node "$here/build-coast.mjs" "$work/node_modules/world-atlas/land-10m.json" "$out"
