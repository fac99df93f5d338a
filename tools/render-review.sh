#!/usr/bin/env bash
# Writes the review pictures of tests/fixtures/renders/review from a built
# tree: one generated battle in each map theme (the same generator settings,
# only the theme changed) in the 3D normal, 2D normal and 3D zoom-out views,
# and the demo with both sides in view in the three 3D views. They are for
# people to look at; no test compares them.
#   tools/render-review.sh [build folder]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/release}" && pwd)
out=tests/fixtures/renders/review
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/data/." "$work/"
mkdir -p "$out"
themes=(nwe med des tro tem)
for theme in 0 1 2 3 4; do
  (cd "$work" && "$build/tools/vlrandmap" battle --seed 7 --name "Theme$theme" --set "Theme=$theme" \
    10 1 430301 0 2 3 1 GDNN 20 1 >/dev/null)
  for mode in 0 1 3; do
    "$build/tools/vlrender" --mode "$mode" --size 960x600 "$work/Theme$theme.scn" \
      "$out/theme-${themes[$theme]}-mode$mode.png"
  done
done
for mode in 0 3 4; do
  "$build/tools/vlrender" --mode "$mode" --size 1280x800 "$work/demo.scn" "$out/demo-sides-mode$mode.png"
done
