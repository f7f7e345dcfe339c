#!/bin/sh
# Runs the tests of a gtest program that match a filter on valgrind's processor, whose long double
# is a double and not the x87 80-bit format, with memcheck watching. Exits with 77 (skipped) where
# valgrind is not installed.
# Usage: under_valgrind.sh PROGRAM GTEST_FILTER
set -eu
if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind is not installed: skipped"
    exit 77
fi
exec valgrind --quiet --error-exitcode=1 "$1" --gtest_filter="$2"
