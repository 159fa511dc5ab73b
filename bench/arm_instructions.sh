#!/usr/bin/env bash
# The instructions of one whole picture for a 1920 x 1080 screen, plain and
# with the monitor's look, on an ARM build under qemu-user: one instruction
# per block (-singlestep), every block logged (-d nochain,exec), the
# pictures made three times less once, so that the start and the plans are
# not counted. On armhf also on a processor without NEON. Prints one line
# per case:   CASE LOOK INSTRUCTIONS
# Usage: bench/arm_instructions.sh BUILD_DIR    (build/arm64 or build/armhf; slow: minutes)
set -euo pipefail
build=$(realpath "${1:?usage: bench/arm_instructions.sh BUILD_DIR}")
program=$build/tests/cross/cross_whole_pictures
[[ -x $program ]] || { echo "no $program: build the cross preset first" >&2; exit 1; }
case $(file -b "$program") in
  *aarch64*) emulators=("neon:qemu-aarch64") ;;
  *ARM*) emulators=("neon:qemu-arm" "without-neon:qemu-arm -cpu cortex-a15,neon=off") ;;
  *) echo "$program is not an ARM program" >&2; exit 1 ;;
esac
count() {
  # shellcheck disable=SC2086 # the emulator's words
  $1 -L / -singlestep -d nochain,exec -D /dev/stdout "$program" "$2" "$3" | grep -c '^Trace'
}
for entry in "${emulators[@]}"; do
  name=${entry%%:*} emulator=${entry#*:}
  for look in plain crt; do
    one=$(count "$emulator" "$look" 1) three=$(count "$emulator" "$look" 3)
    echo "$name $look $(((three - one) / 2))"
  done
done
