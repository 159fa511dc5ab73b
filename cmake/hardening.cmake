# A release build of the Linux program is hardened as Debian builds its
# packages: the flags come from dpkg-buildflags with every hardening feature
# on (stack protector, _FORTIFY_SOURCE, full RELRO with BIND_NOW), for the
# target's Debian architecture when cross-building. Only the hardening and
# warning flags are taken: the optimisation level and -ffp-contract=off stay
# the project's own, so the frames drawn are the same.
#
# Where there is no dpkg-buildflags (another distribution, a Flatpak; or
# -DDPKG_BUILDFLAGS=OFF), the distribution's own flags are taken as CMake
# reads them (CXXFLAGS into CMAKE_CXX_FLAGS, LDFLAGS into the linker
# flags), and where it gives none, the same hardening written out. The
# configure says in one line which it is.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)

if(DPKG_BUILDFLAGS)
  set(buildflags_env DEB_BUILD_MAINT_OPTIONS=hardening=+all)
  if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -q DEB_HOST_ARCH
      OUTPUT_VARIABLE host_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND buildflags_env DEB_HOST_ARCH=${host_arch})
  endif()

  # The flags of one dpkg-buildflags variable, as a list, without -g, -O
  # levels and file-prefix maps.
  function(verluhe_buildflags variable result)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${buildflags_env} ${DPKG_BUILDFLAGS} --get ${variable}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g.*|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    set(${result} ${flags} PARENT_SCOPE)
  endfunction()

  verluhe_buildflags(CPPFLAGS hardening_compile)
  verluhe_buildflags(CXXFLAGS hardening_cxxflags)
  list(APPEND hardening_compile ${hardening_cxxflags})
  verluhe_buildflags(LDFLAGS hardening_link)
  # BIND_NOW even where this dpkg leaves it out of the defaults.
  if(NOT "-Wl,-z,now" IN_LIST hardening_link)
    list(APPEND hardening_link -Wl,-z,now)
  endif()
  set(hardening_source "Hardened as Debian builds:")
else()
  # What dpkg-buildflags gives on every architecture, written out.
  set(hardening_compile -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
  set(hardening_link -Wl,-z,relro -Wl,-z,now)
  set(taken)
  if(NOT CMAKE_CXX_FLAGS STREQUAL "")
    set(hardening_compile)
    list(APPEND taken "CXXFLAGS (${CMAKE_CXX_FLAGS})")
  endif()
  if(NOT CMAKE_EXE_LINKER_FLAGS STREQUAL "")
    set(hardening_link)
    list(APPEND taken "LDFLAGS (${CMAKE_EXE_LINKER_FLAGS})")
  endif()
  list(JOIN taken " and " taken)
  if(taken AND NOT hardening_compile AND NOT hardening_link)
    set(hardening_source "Hardened with the distribution's ${taken}; there is no dpkg-buildflags")
  elseif(taken)
    set(hardening_source "Hardened with the distribution's ${taken}, and written out (there is no dpkg-buildflags):")
  else()
    set(hardening_source "Hardened with the flags written out (there is no dpkg-buildflags, and no CXXFLAGS or LDFLAGS are given):")
  endif()
endif()

add_compile_options(${hardening_compile})
add_link_options(${hardening_link})
set(hardening_flags ${hardening_compile} ${hardening_link})
list(JOIN hardening_flags " " hardening_text)
string(STRIP "${hardening_source} ${hardening_text}" hardening_line)
message(STATUS "${hardening_line}")
