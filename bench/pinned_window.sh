#!/usr/bin/env bash
# A machine that cannot keep up: the window fullscreen at 3840 x 2160 with
# the monitor's look (--crt), the program pinned to one core (taskset), on
# an Xvfb of its own without a window manager (Mesa's software GL: the
# window shows through its own surface). The show keeps its 70 frames a
# second however few the window can present: the frame log, which gets
# every frame made, must gain 70 a second (at least 490 in 7 seconds; the
# goal is 440). Prints one line per run:
#   frames_gained seconds frames_per_second
# Usage: bench/pinned_window.sh [BUILD_DIR] [RUNS] [SECONDS] [SIZE]
set -euo pipefail
build="${1:-build/release}"
runs="${2:-3}"
seconds="${3:-7}"
size="${4:-3840x2160}"
core=$(($(nproc) - 1))

lines_of() { wc -l <"$1"; }

run_once() {
  local scratch numbers line server number program
  scratch=$(mktemp -d)
  exec {numbers}< <(Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
  read -r -u "$numbers" line
  server=${line#pid }
  read -r -u "$numbers" number
  # The program with the default dispositions of SIGINT and SIGQUIT (a
  # script's background job starts with them ignored).
  DISPLAY=":$number" XDG_CONFIG_HOME="$scratch" \
    taskset -c "$core" env --default-signal=INT,QUIT "$build/verluhe" --window --fullscreen --crt --frame-log "$scratch/log" \
    >/dev/null 2>&1 &
  program=$!
  # From its first frame on (start-up not counted).
  local deadline=$((SECONDS + 30)) first started ended last
  until [[ -s $scratch/log ]]; do
    ((SECONDS < deadline)) || { echo "no frame logged in 30 seconds" >&2; break; }
    sleep 0.01
  done
  first=$(lines_of "$scratch/log") started=$(date +%s.%N)
  sleep "$seconds"
  last=$(lines_of "$scratch/log") ended=$(date +%s.%N)
  kill "$program"; wait "$program" 2>/dev/null || true
  kill "$server"; wait "$server" 2>/dev/null || true
  exec {numbers}<&-
  rm -rf "$scratch"
  awk -v f="$first" -v l="$last" -v s="$started" -v e="$ended" 'BEGIN { printf "%d %.3f %.2f\n", l - f, e - s, (l - f) / (e - s) }'
}

for _ in $(seq "$runs"); do run_once; done
