#!/usr/bin/env bash
# The whole suite built with the address and undefined-behaviour sanitizers, against a server of its own (as
# ./test.sh starts one). Not part of CI: the sanitized build and run take several times the plain one.
# Extra arguments go to ctest, e.g. scripts/sanitize.sh -R forms.
set -euo pipefail
cd "$(dirname "$0")/.."
# Leaks are not reported: Qt, fontconfig and the client library keep process-lifetime allocations on purpose.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export KIVU_TEST_BUILD_DIR=${KIVU_TEST_BUILD_DIR:-$(pwd)/build-sanitize}
export KIVU_TEST_CMAKE_ARGS="-DKIVU_SANITIZE=ON ${KIVU_TEST_CMAKE_ARGS:-}"
exec ./test.sh "$@"
