#!/usr/bin/env bash
# The one test command. Checks the formatting of every C++ file, then:
# - a Release build with warnings as errors of the programs, tools,
#   benchmarks and gui test programs (the unit test programs are built and
#   run in the sanitizer build only), and the gui tests in it on virtual
#   displays (tools/run-gui-test.sh) with the checks of the sources and the
#   build;
# - a clang build with the address and undefined-behaviour sanitizers and
#   warnings as errors of the unit test programs and the fuzz targets (not
#   the programs), and every unit test and fuzz replay in it;
# - every fuzz target of tests/fuzz for 20 seconds (tools/fuzz.sh).
# Each phase ends with a line giving its wall time.
# Installs the build tools and the platform layer's libraries (wxWidgets,
# cairo, FreeType, libpng, Xlib, fonts, Xvfb for the gui tests, ccache) from
# Debian's packages first when they are missing.
#
# The compiler cache (ccache) keeps its folder outside the clone
# (CCACHE_DIR, by default ~/.cache/ccache) and takes paths relative to the
# clone, so a later run, or another clone on the same machine, reuses what an
# earlier one compiled (the sources that use a precompiled header, in the
# sanitizer build, only from the same folder: the header holds its paths).
# VL_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/packages.sh
need_vl_packages
command -v clang-format >/dev/null || need+=(clang-format)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
command -v clang++ >/dev/null || need+=(clang)
# libFuzzer comes with clang's runtime libraries.
compgen -G "$(clang++ -print-runtime-dir 2>/dev/null || echo /none)/libclang_rt.fuzzer-*.a" >/dev/null \
  || need+=(libclang-rt-dev)
command -v ccache >/dev/null || need+=(ccache)
# The gui tests' virtual display.
command -v Xvfb >/dev/null || need+=(xvfb)
# The window manager of the title bar's gui test.
command -v openbox >/dev/null || need+=(openbox)
# Keys and clicks sent through XTest to the network play test's programs,
# and the mouse wheel turned over the campaign dialogs' lists.
command -v xdotool >/dev/null || need+=(xdotool)
install_needed

jobs=${VL_JOBS:-$(nproc)}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
# A compile the cache does not hold records its headers from the compiler's
# own dependency file instead of running the preprocessor once more: on an
# empty cache that extra run was a fifth of the build's time.
export CCACHE_DEPEND=1
# The precompiled headers (VL_PCH): the cache keeps their compiles and the
# compiles that use them only when it ignores their time stamps and the
# predefined macros they hold.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# CMake takes the launcher from here, the nested project of a test too.
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
ccache -z >/dev/null

started=$SECONDS
phase_start=$SECONDS
phase() {
  echo "== $1 =="
  phase_start=$SECONDS
}
phase_done() {
  echo "-- $1: $((SECONDS - phase_start)) s (total $((SECONDS - started)) s)"
}
# build DIR TARGET [cmake arguments]
build() {
  local dir=$1 target=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$target"
}
run_tests() {
  ctest --test-dir "$1" --output-on-failure -j "$jobs" "${@:2}"
}

phase "format"
bash tools/check-format.sh
phase_done "format"

phase "release build"
# Each test runs in the build where it finds the most for its time: the unit
# tests and the replays of the fuzz findings (label unit) under the
# sanitizers, the on-screen tests (gui) and the checks of the sources and
# the build (check) in the Release build, the one players run, at its speed.
# This build leaves out the unit test programs (VL_UNIT_TESTS=OFF), the
# sanitizer build their warnings' gate.
build build/release all -DCMAKE_BUILD_TYPE=Release -DVL_WERROR=ON -DVL_UNIT_TESTS=OFF
phase_done "release build"
phase "release tests"
run_tests build/release -LE unit
phase_done "release tests"

phase "sanitizer build"
# Warnings are errors here too: this build is the only one of the unit test
# programs and the fuzz targets. It builds what the unit tests and the
# fuzzing need (target unit_tests): the gui tests run in the Release build,
# and neither their programs nor `vl`, `Velmora` and their window host are
# built here.
build build/sanitize unit_tests -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DVL_SANITIZE=ON -DVL_FUZZ=ON \
  -DVL_BENCH=OFF -DVL_WERROR=ON -DVL_GUI_TESTS=OFF
phase_done "sanitizer build"
phase "sanitizer tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build/sanitize -LE "gui|check"
phase_done "sanitizer tests"

phase "fuzz"
VL_FUZZ_BUILT=1 bash tools/fuzz.sh 20
phase_done "fuzz"
ccache -s | grep -E "Hits|Misses" || true
echo "== all passed in $((SECONDS - started)) s =="
