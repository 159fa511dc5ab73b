#!/usr/bin/env bash
# The window fullscreen on a display without a GPU driver against the
# screensaver showing the same picture at the same size: each plays the
# show for the same number of frames on its own Xvfb (Mesa's software GL,
# no window manager), at 70 frames a second, and the CPU of the program and
# of the X server together is taken from /proc. Prints one line per case:
#   CASE window_cpu_percent screensaver_cpu_percent ratio
# Usage: bench/window_against_screensaver.sh [BUILD_DIR] [FRAMES] [SIZE]
set -euo pipefail
build="${1:-build/release}"
frames="${2:-700}"
size="${3:-1920x1080}"
ticks=$(getconf CLK_TCK)

# Seconds of CPU a process has used (user and system).
cpu_of() { awk -v t="$ticks" '{ print ($14 + $15 + $16 + $17) / t }' "/proc/$1/stat"; }

# One run of the program on a fresh server: the CPU percent of one core, program and server together.
run_case() {
  local number
  exec {numbers}< <(Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
  read -r -u "$numbers" line
  local server=${line#pid }
  read -r -u "$numbers" number
  local before started ended after
  before=$(cpu_of "$server")
  started=$(date +%s.%N)
  # The program's own CPU, from time(1).
  local own times config
  times=$(mktemp) config=$(mktemp -d)
  DISPLAY=":$number" XDG_CONFIG_HOME="$config" /usr/bin/time -o "$times" -f "%U %S" "$build/verluhe" "$@" --max-frames "$frames" \
    >/dev/null 2>&1 || true
  own=$(tail -1 "$times")
  rm -rf "$times" "$config"
  ended=$(date +%s.%N)
  after=$(cpu_of "$server")
  kill "$server"; wait "$server" 2>/dev/null || true
  exec {numbers}<&-
  awk -v own="$own" -v b="$before" -v a="$after" -v s="$started" -v e="$ended" \
    'BEGIN { split(own, o, " "); printf "%.2f\n", 100 * (o[1] + o[2] + a - b) / (e - s) }'
}

for look in plain crt; do
  extra=()
  [ "$look" = crt ] && extra=(--crt)
  window=$(run_case --window --fullscreen "${extra[@]}")
  saver=$(run_case --root "${extra[@]}")
  awk -v l="$size, $look" -v w="$window" -v s="$saver" 'BEGIN { printf "%s %s %s %.2f\n", l, w, s, w / s }'
done
