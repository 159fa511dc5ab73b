# Shared by the cross build's tests: their failures, the tools they need,
# where the unpacked package lives, and polling with a deadline.

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
failures=0

# Exits with 77 (skipped) when a tool is missing; scripts/setup-cross
# installs them with SETUP_FOR_TESTS=1.
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run SETUP_FOR_TESTS=1 scripts/setup-cross ARCH" >&2; exit 77; }
  done
}

# The package's program, unpacked by package_test into the build's
# cross-test folder, and the script that runs it under the emulator.
unpacked_dir() { echo "$1/cross-test/unpacked"; }
target_program() { echo "$1/cross-test/verluhe"; }

# Polls until the command succeeds; false after the given seconds.
wait_for() {
  local seconds=$1
  shift
  local until=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < until)) || return 1
    sleep 0.05
  done
}

# What the program writes last when its frame log is on standard output,
# at the end of standard error, by exit code: the closing lines of a normal
# end, the break's line.
closing_text() {
  case $1 in
    0) printf 'Verluhe   1995\n\n\n' ;;
    255) printf '^C\n' ;;
  esac
}
