# A release build of the Linux program is hardened as Debian builds its
# packages: the flags come from dpkg-buildflags with every hardening feature
# on (stack protector, _FORTIFY_SOURCE, full RELRO with BIND_NOW), for the
# target's Debian architecture when cross-building. Only the hardening and
# warning flags are taken: the optimisation level and -ffp-contract=off stay
# the project's own, so the frames drawn are the same.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags gives a release build its hardening flags: install dpkg-dev (scripts/setup does)")
endif()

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

verluhe_buildflags(CPPFLAGS hardening_cppflags)
verluhe_buildflags(CXXFLAGS hardening_cxxflags)
verluhe_buildflags(LDFLAGS hardening_ldflags)
# BIND_NOW even where this dpkg leaves it out of the defaults.
if(NOT "-Wl,-z,now" IN_LIST hardening_ldflags)
  list(APPEND hardening_ldflags -Wl,-z,now)
endif()
add_compile_options(${hardening_cppflags} ${hardening_cxxflags})
add_link_options(${hardening_ldflags})
list(JOIN hardening_cppflags " " cppflags_text)
list(JOIN hardening_cxxflags " " cxxflags_text)
list(JOIN hardening_ldflags " " ldflags_text)
message(STATUS "Hardened as Debian builds: ${cppflags_text} ${cxxflags_text} ${ldflags_text}")
