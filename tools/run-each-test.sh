#!/usr/bin/env bash
# Runs each test of a GoogleTest program that a filter selects in a process
# of its own, one after another, and fails when any fails. For tests of what
# only a program's first window meets: the toolkit maps it before it knows
# the window manager's decorations.
#   run-each-test.sh <program> <filter>
set -uo pipefail
program=$1
filter=$2
tests=$("$program" --gtest_list_tests --gtest_filter="$filter" | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
if [ -z "$tests" ]; then
  echo "no test matches $filter" >&2
  exit 1
fi
status=0
for test in $tests; do
  "$program" --gtest_filter="$test" || status=1
done
exit $status
