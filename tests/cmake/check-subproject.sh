#!/usr/bin/env bash
# Our project added to another one with add_subdirectory: it configures, one
# of its libraries builds and links into the outer program, and no build file
# names the outer project's folders (CMAKE_SOURCE_DIR, CMAKE_BINARY_DIR).
# Further arguments go to the outer project's configure (the compiler and
# build type of the build that runs the check).
#   check-subproject.sh <our source folder> <scratch folder> [cmake arguments]
set -euo pipefail
source=$(cd "$1" && pwd)
scratch=$2
shift 2
status=0
if found=$(cd "$source" && git ls-files 2>/dev/null | grep -E '(^|/)CMakeLists\.txt$|\.cmake$' \
             | xargs -r grep -nE 'CMAKE_(SOURCE|BINARY)_DIR' | grep -v '^tests/cmake/'); then
  echo "build files name the top project's folders; use PROJECT_SOURCE_DIR / PROJECT_BINARY_DIR:"
  echo "$found"
  status=1
fi
rm -rf "$scratch"
cmake -S "$source/tests/cmake/outer" -B "$scratch" -G Ninja -DVL_SOURCE="$source" -DVL_BENCH=OFF "$@" \
  >"$scratch.log" 2>&1 \
  || { cat "$scratch.log"; exit 1; }
cmake --build "$scratch" --target outer_probe -j "${VL_JOBS:-$(nproc)}" >>"$scratch.log" 2>&1 \
  || { tail -40 "$scratch.log"; exit 1; }
"$scratch/outer_probe" || { echo "outer_probe failed"; exit 1; }
rm -rf "$scratch" "$scratch.log"
exit $status
