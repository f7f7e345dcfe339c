#!/usr/bin/env bash
# Sets the machine up, builds, and computes the design spectrum of the default site. The build
# puts the data files beside the program, and the program reads them from where it is started.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target kevcalc
cd build
./kevcalc --lon 106.8167 --lat -6.1750 --class SE --tmax 6
