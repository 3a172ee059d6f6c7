#!/bin/sh
# scripts/install-deps.sh and a busy package manager: it waits for the lock, saying so
# once, instead of failing at once; it gives up after its bound with apt-get's own
# message; any other failure ends it at once. apt-get, dpkg-query and sudo are stand-ins
# on PATH, so nothing is installed.
#
#   sh install_deps_lock_test.sh <install-deps.sh>
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir "$work/bin"
# Every package is missing.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
# apt-get: busy for the first $BUSY calls, then $THEN ("ok" or another failure).
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
calls=$(($(cat "$STATE" 2>/dev/null || echo 0) + 1))
echo "$calls" >"$STATE"
echo "apt-get $*" >>"$STATE.log"
if [ "$calls" -le "$BUSY" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
    exit 100
fi
if [ "$THEN" != ok ]; then
    echo "E: $THEN" >&2
    exit 100
fi
FAKE
chmod +x "$work/bin/"*

# run NAME BUSY THEN WAIT: runs the script; its output in $work/NAME.out, its code in $code
run() {
    rm -f "$work/state" "$work/state.log"
    code=0
    PATH="$work/bin:$PATH" STATE="$work/state" BUSY=$2 THEN=$3 PORUKATON_APT_LOCK_WAIT=$4 \
        bash "$script" >"$work/$1.out" 2>&1 || code=$?
}
waiting="The package manager is busy (another program holds its lock); waiting for it"

# Busy for two tries, then free: it waits, says so once, and installs.
run freed 2 ok 600
[ "$code" -eq 0 ] || fail "a lock freed after two tries: exit code $code: $(cat "$work/freed.out")"
[ "$(grep -c "$waiting" "$work/freed.out")" -eq 1 ] || fail "the wait is not said once: $(cat "$work/freed.out")"
grep -q "apt-get -o DPkg::Lock::Timeout=10 install -y -q --no-install-recommends" "$work/state.log" ||
    fail "no install after the lock was freed: $(cat "$work/state.log")"

# Never free: it gives up after its bound with apt-get's own message.
run held 1000 ok 4
[ "$code" -ne 0 ] || fail "a lock never freed: exit code 0"
grep -q "Could not get lock" "$work/held.out" || fail "a lock never freed: no reason: $(cat "$work/held.out")"
[ "$(cat "$work/state")" -lt 10 ] || fail "a lock never freed: tried $(cat "$work/state") times in 4 seconds"

# Another failure: at once, without waiting.
run other 0 "Unable to locate package libsdl2-dev" 600
[ "$code" -ne 0 ] || fail "a failed install: exit code 0"
grep -q "Unable to locate package" "$work/other.out" || fail "a failed install: no reason: $(cat "$work/other.out")"
if grep -q "$waiting" "$work/other.out"; then fail "a failure that is not the lock was waited on"; fi
[ "$(cat "$work/state")" -eq 1 ] || fail "a failure that is not the lock was tried $(cat "$work/state") times"

[ "$failures" -eq 0 ] && echo "install-deps.sh waits for a busy package manager"
exit "$failures"
