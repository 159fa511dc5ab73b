# Cross-building with Debian's multiarch: the target's compilers from
# crossbuild-essential-ARCH, its libraries and their pkg-config files from
# the ARCH packages installed beside the build machine's own
# (/usr/lib/TRIPLET, /usr/include/TRIPLET). The file that includes this one
# sets VERLUHE_CROSS_TRIPLET and CMAKE_SYSTEM_PROCESSOR.
#
# Only the compilers and where to look are set here; the project's own
# compile options (warnings, -ffp-contract=off) stay as CMakeLists.txt sets
# them, so the cross build draws with the same arithmetic as every other.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${VERLUHE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VERLUHE_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VERLUHE_CROSS_TRIPLET})

# Libraries, headers and CMake package files of the target only; programs
# (scdoc, gzip, the build's own tools) of the build machine.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the target's .pc files, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${VERLUHE_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# What runs a target program on the build machine (tests, try_run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${VERLUHE_CROSS_EMULATOR} -L /)
