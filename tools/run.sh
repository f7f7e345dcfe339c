#!/usr/bin/env bash
# Sets the machine up, builds, and computes the design spectrum of the default site.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target kevcalc
./build/kevcalc --data assets/data --lon 106.8167 --lat -6.1750 --class SE --tmax 6
