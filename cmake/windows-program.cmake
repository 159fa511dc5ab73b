# The Windows program, cross-built with mingw-w64 (the `windows` preset):
# the same rooms as on Linux where they are standard C++, the Windows side
# of the system seam (src/os/windows/), the window through SDL2, and the
# screensaver's own protocol. The X11 screensaver and the terminal's POSIX
# parts are not built here. The libraries are static (scripts/windows-deps),
# so that verluhe.exe and verluhe.scr run with nothing beside them.

# Debian's mingw zlib comes as a DLL and as a static library: the static one.
find_library(ZLIB_LIBRARY_RELEASE NAMES libz.a REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(GIF REQUIRED)
find_package(PNG REQUIRED)
# CLI11 is header-only: scripts/windows-deps copies Debian's headers beside the libraries.
find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${CLI11_INCLUDE_DIR})

# One program, with nothing but Windows' own DLLs beside it: the C++
# run-time and the threads library linked in.
add_link_options(-static -static-libgcc -static-libstdc++)
# Unicode Windows calls, no min/max macros from windows.h.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

# What Windows does its own way: files, children with pipes, console
# control, special folders, SHA-256 through CNG.
verluhe_room(verluhe_os FOLDERS os/windows LINKS verluhe_pc bcrypt shell32 ole32 uuid)

verluhe_room(verluhe_front FOLDERS front LINKS verluhe_host)
verluhe_room(verluhe_record FOLDERS record LINKS verluhe_record_images verluhe_host verluhe_os GIF::GIF PNG::PNG ZLIB::ZLIB)
verluhe_room(verluhe_window FOLDERS front/window front/window/windows
  LINKS verluhe_front verluhe_look verluhe_record verluhe_os SDL2::SDL2-static)
# The front-ends of other systems (the X11 screensaver, the POSIX terminal)
# as factories that say they are not here.
verluhe_room(verluhe_windows_fronts FOLDERS front/windows LINKS verluhe_front verluhe_window)

verluhe_room(verluhe_app FOLDERS app
  LINKS verluhe_show verluhe_host verluhe_front verluhe_window verluhe_windows_fronts verluhe_record verluhe_os CLI11::CLI11)
target_compile_definitions(verluhe_app PUBLIC VERLUHE_VERSION="${PROJECT_VERSION}")

# A window program (no console window flashes up when it is started from
# Explorer); started from a console, it writes there (src/os/windows/console.cpp).
add_executable(verluhe WIN32 src/main.cpp)
target_link_libraries(verluhe PRIVATE verluhe_app)

if(VERLUHE_TESTS)
  # The build machine's own build of this tree: the tests compare frames with it.
  set(VERLUHE_NATIVE_BUILD "" CACHE PATH "The build machine's own build of this tree")
  enable_testing()
  add_subdirectory(tests/windows)
endif()
