# The Windows build's libraries and flags, cross-built with mingw-w64 (the
# `windows` preset), before its rooms (CMakeLists.txt). The libraries are
# static (scripts/windows-deps), so that verluhe.exe and verluhe.scr run
# with nothing beside them.

enable_language(RC)  # the programs' icons, version information and the settings dialog

# Debian's mingw zlib comes as a DLL and as a static library: the static one.
find_library(ZLIB_LIBRARY_RELEASE NAMES libz.a REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(GIF REQUIRED)
find_package(PNG REQUIRED)

# One program, with nothing but Windows' own DLLs beside it: the C++
# run-time and the threads library linked in.
add_link_options(-static -static-libgcc -static-libstdc++)
# Unicode Windows calls, no min/max macros from windows.h.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)
