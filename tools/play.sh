#!/usr/bin/env bash
# Installs what is missing, builds the game and its data folder, and starts it there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vellomandry assets
cd build/data
exec ../vellomandry
