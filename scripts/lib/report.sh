# shellcheck shell=bash
# Pass/fail reporting of the checks: every check prints one PASS or FAIL line, and the
# script ends with a tally that fails unless all passed.

passed=0
failed=0
pass() { echo "PASS: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# Prints "NAME: P passed, F failed"; succeeds when none failed and, when EXPECTED is
# given, exactly that many passed (a check that silently did not run is a failure).
# Usage: report NAME [EXPECTED]
report() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ] && [ "$passed" -eq "${2:-$passed}" ]
}
