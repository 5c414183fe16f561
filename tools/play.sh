#!/usr/bin/env bash
# Installs what is missing, builds the game and its data folder, and starts it there.
# With no audio device that opens, the game plays without sound (OpenAL Soft's null
# output), and one line says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vellomandry assets audio_probe
if ! build/audio_probe 2>/dev/null; then
  echo "play.sh: no audio device could be opened: playing without sound (ALSOFT_DRIVERS=null)" >&2
  export ALSOFT_DRIVERS=null
fi
cd build/data
exec ../vellomandry
