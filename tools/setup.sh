#!/usr/bin/env bash
# Installs what building and testing the project need on Debian 12, as root or through sudo.
# Installs nothing that is already there.
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          locales qt6-base-dev qt6-webengine-dev qt6-webchannel-dev qt6-qpa-plugins libgl-dev
          fonts-dejavu-core fonts-wine fonts-liberation libcli11-dev python3-jsonschema
          dpkg-dev file appstream desktop-file-utils bash-completion groff-base qt6-svg-dev
          poppler-utils lintian valgrind nettle-dev shared-mime-info libglib2.0-bin qt6-l10n-tools
          qt6-tools-dev xvfb libgl1-mesa-dri)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
        missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing[@]}"
fi

# Indonesian settings write decimal commas; a test checks that no output follows them.
if ! locale -a 2>/dev/null | grep -qi '^id_ID\.utf-\?8$'; then
    as_root localedef -i id_ID -f UTF-8 id_ID.UTF-8
fi
