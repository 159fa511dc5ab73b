# Debian armhf (32-bit ARMv7 with hardware floating point: older Raspberry Pi OS images).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(VERLUHE_CROSS_TRIPLET arm-linux-gnueabihf)
set(VERLUHE_CROSS_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
