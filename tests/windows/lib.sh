# Shared by the Windows tests: the Wine session the fixture started (its X
# server and its Wine prefix), a failure count, and running a Windows
# program under Wine with a deadline.

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
failures=0

# Reads the session that tests/windows/wine_session started in $1.
use_session() {
  local session=$1
  [[ -f $session/env ]] || { echo "no Wine session in $session: run the windows_session_start test first" >&2; exit 1; }
  # shellcheck source=/dev/null
  . "$session/env"
  export DISPLAY HOME WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# Runs a Windows program under Wine, ended after $1 seconds; its exit code.
# The program gets the default signal dispositions, whatever this script's
# background jobs were given.
run_windows() {
  local seconds=$1
  shift
  timeout --kill-after=5 "$seconds" env --default-signal "$WINE" "$@"
}

# Waits until `$@` succeeds, for at most $1 seconds; false when it never did.
wait_until() {
  local seconds=$1 deadline
  shift
  deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

finish() {
  ((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
  echo "all checks passed"
}
