#!/usr/bin/env bash
# Copies the few files of the map library Leaflet that the offline map page uses into
# assets/map/leaflet: the script, its style sheet, the pictures the style sheet names and the
# licence. Installs the pinned version into a temporary folder (Node.js and npm needed), so the
# same version always gives the same bytes; the build never runs npm, it takes the copies.
# Usage: bash tools/leaflet/install.sh [OUT_FOLDER]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../assets/map/leaflet}"
version=1.9.4

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
npm install --prefix "$work" --no-audit --no-fund --no-save --ignore-scripts \
    "leaflet@$version" >/dev/null
package="$work/node_modules/leaflet"
installed="$(node -p "require('$package/package.json').version")"
if [ "$installed" != "$version" ]; then
    echo "npm gave leaflet $installed, not $version" >&2
    exit 1
fi

mkdir -p "$out/images"
cp "$package/dist/leaflet.js" "$package/dist/leaflet.css" "$package/LICENSE" "$out/"
for picture in layers.png layers-2x.png marker-icon.png marker-icon-2x.png marker-shadow.png; do
    cp "$package/dist/images/$picture" "$out/images/"
done
