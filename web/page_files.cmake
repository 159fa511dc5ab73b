# Two files of the page that the build writes, in cmake -P mode:
# - WHAT=index: the page IN as OUT, its link previews' addresses absolute
#   when ADDRESS (the page's own address, https://host/path/) is given, else
#   relative as written;
# - WHAT=worker: the service worker IN as OUT, named VERSION after the
#   SHA-256 of the files FILES (a |-list) so that every build has its own.
if(WHAT STREQUAL "index")
  file(READ ${IN} page)
  if(ADDRESS)
    if(NOT ADDRESS MATCHES "^https?://[A-Za-z0-9.:-]+(/[A-Za-z0-9._~%/-]*)?$")
      message(FATAL_ERROR "VERLUHE_PAGE_ADDRESS is not an http(s) address of a page: ${ADDRESS}")
    endif()
    if(NOT ADDRESS MATCHES "/$")
      string(APPEND ADDRESS "/")
    endif()
    string(REPLACE "content=\"preview.png\"" "content=\"${ADDRESS}preview.png\"" page "${page}")
    string(REPLACE "  <!-- the page's address, when the build was given one -->\n"
      "  <meta property=\"og:url\" content=\"${ADDRESS}\">\n  <link rel=\"canonical\" href=\"${ADDRESS}\">\n" page "${page}")
  else()
    string(REPLACE "  <!-- the page's address, when the build was given one -->\n" "" page "${page}")
  endif()
  file(WRITE ${OUT}.new "${page}")
  file(RENAME ${OUT}.new ${OUT})
elseif(WHAT STREQUAL "worker")
  set(sums "")
  string(REPLACE "|" ";" FILES "${FILES}")
  foreach(file IN LISTS FILES)
    file(SHA256 ${file} sum)
    string(APPEND sums "${sum}\n")
  endforeach()
  string(SHA256 version "${sums}")
  string(SUBSTRING ${version} 0 16 version)
  file(READ ${IN} worker)
  string(REPLACE "@VERSION@" "${version}" worker "${worker}")
  file(WRITE ${OUT}.new "${worker}")
  file(RENAME ${OUT}.new ${OUT})
else()
  message(FATAL_ERROR "page_files.cmake: WHAT is index or worker")
endif()
