#!/usr/bin/env bash
# Times a long headless run (the flicker, no frame log) as a whole process
# against a plain program that makes only the same block copies.
# Usage: bench/headless_run.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
build="${1:-build/release}"
frames="${2:-50000}"
seconds() { local start end; start=$(date +%s%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s%N); echo "scale=3; ($end - $start) / 1000000000" | bc; }
best() { local best=999999 t; for _ in 1 2 3; do t=$(seconds "$@"); if (( $(echo "$t < $best" | bc) )); then best=$t; fi; done; echo "$best"; }
show=$(best "$build/verluhe" --headless --max-frames "$frames")
plain=$(best "$build/bench/plain_block_copies" "$frames")
echo "headless run of $frames frames: ${show}s"
echo "plain block copies of $frames frames: ${plain}s"
echo "ratio: $(echo "scale=2; $show / $plain" | bc)"
