# Who and where the program is. No real home exists yet: these are
# placeholders, each one cache variable, used everywhere from here (the
# menu entry, the metainfo, the window's class and app id, the Debian
# package, the copyright file, the Windows programs' version information
# and the installer). A packager sets them (docs/packaging.md).
set(VERLUHE_APP_ID "org.example.verluhe" CACHE STRING
  "The application's reverse-DNS id: the menu entry's and the metainfo's names, the window's X11 class and Wayland app id")
set(VERLUHE_HOMEPAGE "https://verluhe.example.org/" CACHE STRING
  "The home page, ending in /; it serves show.png, the picture the metainfo shows")
set(VERLUHE_MAINTAINER "Verluhe maintainers <maintainers@verluhe.example.org>" CACHE STRING
  "Who maintains the release, as 'Name <address>': the Debian package's maintainer, the copyright's contact")
# The maintainer's name alone: the Windows programs' company and the installer's publisher.
string(REGEX REPLACE " *<[^>]*> *$" "" VERLUHE_PUBLISHER "${VERLUHE_MAINTAINER}")
if(NOT VERLUHE_APP_ID MATCHES "^[A-Za-z_][A-Za-z0-9_-]*(\\.[A-Za-z_][A-Za-z0-9_-]*)+$")
  message(FATAL_ERROR "VERLUHE_APP_ID '${VERLUHE_APP_ID}' is no reverse-DNS id (such as org.example.verluhe)")
endif()
if(NOT VERLUHE_HOMEPAGE MATCHES "^https?://.*/$")
  message(FATAL_ERROR "VERLUHE_HOMEPAGE '${VERLUHE_HOMEPAGE}' is no web address ending in /")
endif()
if(NOT VERLUHE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "VERLUHE_MAINTAINER '${VERLUHE_MAINTAINER}' is not 'Name <address>'")
endif()
