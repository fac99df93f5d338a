#!/usr/bin/env bash
# Builds `vl` and the launcher `Velmora` (with `vlrender` beside them, in
# <build>/tools), the data and both programs' resources, and starts the
# launcher in the built data folder <build>/data: a battle is chosen there
# and `vl` started on it; closing `vl` brings the launcher back. With
# arguments, starts `vl` itself on the battle file given (a scenario .scn,
# or a saved battle with -o before its name). Installs the build tools and
# libraries first when they are missing. VL_BUILD_DIR chooses the build
# folder (default build/play), VL_JOBS the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/packages.sh
need_vl_packages
install_needed

build=${VL_BUILD_DIR:-build/play}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVL_BENCH=OFF >/dev/null
cmake --build "$build" -j "${VL_JOBS:-$(nproc)}" --target vl Velmora vlrender demo_data vl_resources velmora_resources
cd "$build/data"
[ $# -gt 0 ] || exec ../frame/Velmora
exec ../frame/vl "$@"
