# Debian arm64 (64-bit ARM: Raspberry Pi 3, 4 and 5, and other arm64 boards).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VERLUHE_CROSS_TRIPLET aarch64-linux-gnu)
set(VERLUHE_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
