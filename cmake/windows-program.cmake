# The Windows programs, made of the rooms CMakeLists.txt lists for every
# system: verluhe.exe, verluhe.com and verluhe.scr, with their icons,
# manifest and version information, the screensaver's dialog, the zip and
# the installer.

# --- the icon, rendered by the build machine's own build of the show ---
set(VERLUHE_NATIVE_BUILD "" CACHE PATH "The build machine's own build of this tree (its icon, and the frames the tests compare)")
set(icon_pngs)
foreach(size 16 24 32 48 64 128 256)
  set(png ${VERLUHE_NATIVE_BUILD}/packaging/icons/${size}x${size}/apps/verluhe.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "The Windows icon is made from ${png}: build the native tree first (scripts/setup release), "
      "or set VERLUHE_NATIVE_BUILD")
  endif()
  list(APPEND icon_pngs ${png})
endforeach()
find_program(ICOTOOL icotool REQUIRED)  # Debian's icoutils
set(VERLUHE_ICON ${CMAKE_CURRENT_BINARY_DIR}/verluhe.ico)
list(POP_BACK icon_pngs largest)
add_custom_command(OUTPUT ${VERLUHE_ICON}
  COMMAND ${ICOTOOL} -c -o ${VERLUHE_ICON} ${icon_pngs} --raw=${largest}
  DEPENDS ${icon_pngs} ${largest}
  COMMENT "Packing the icon for Windows"
  VERBATIM)

# One application manifest for all three programs.
set(VERLUHE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/verluhe.manifest)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/verluhe.manifest.in ${VERLUHE_MANIFEST} @ONLY)

# Each program's icon, manifest and version information, through windres.
function(verluhe_resources target file_name description)
  set(VERLUHE_FILE_NAME ${file_name})
  set(VERLUHE_FILE_DESCRIPTION ${description})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES OBJECT_DEPENDS "${VERLUHE_ICON};${VERLUHE_MANIFEST}")
endfunction()

# A window program (no console window flashes up when it is started from
# Explorer); started from a console, it writes there (src/os/windows/console.cpp).
add_executable(verluhe WIN32 src/main.cpp)
target_link_libraries(verluhe PRIVATE verluhe_app)
verluhe_resources(verluhe verluhe.exe "Verluhe 1995, a particle show")

# --- verluhe.com: the same program for consoles ---
# A console program, which cmd and PowerShell take before verluhe.exe for
# `verluhe` (.COM comes first in PATHEXT) and wait for, as they do not for a
# window program: the terminal front-end then has the console to itself,
# and the closing lines come before the shell's next prompt.
add_executable(verluhe_console src/main.cpp)
set_target_properties(verluhe_console PROPERTIES OUTPUT_NAME verluhe SUFFIX .com)
target_link_libraries(verluhe_console PRIVATE verluhe_app)
verluhe_resources(verluhe_console verluhe.com "Verluhe 1995, a particle show")

# --- verluhe.scr: the same program behind the screensaver protocol ---
# Its settings dialog, in a room of its own: it uses the app's settings file.
verluhe_room(verluhe_app_windows FOLDERS app/windows LINKS verluhe_app comctl32)
add_executable(verluhe_scr WIN32 src/screensaver_main.cpp packaging/windows/screensaver.rc)
set_target_properties(verluhe_scr PROPERTIES OUTPUT_NAME verluhe SUFFIX .scr)
target_link_libraries(verluhe_scr PRIVATE verluhe_app verluhe_app_windows)
verluhe_resources(verluhe_scr verluhe.scr "Verluhe 1995 screensaver")
# The dialog's resource script reads the control ids from the sources.
set_property(SOURCE packaging/windows/screensaver.rc APPEND PROPERTY INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR}/src)

add_subdirectory(packaging/windows)  # the zip and the installer

if(VERLUHE_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
