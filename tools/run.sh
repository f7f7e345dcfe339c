#!/usr/bin/env bash
# Sets the machine up, builds, and starts the program. The build puts the data files beside the
# program, and the program reads them from where it is started. Without a display, the same
# calculation is printed for the default site by the command-line tool.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target KEV2021 kevcalc
cd build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: printing the default site's report with kevcalc instead of opening the window."
    exec ./kevcalc --lon 106.8167 --lat -6.1750 --class SE --tmax 6
fi
exec ./KEV2021
