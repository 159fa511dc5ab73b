# Two files of the page that the build writes, in cmake -P mode:
# - WHAT=index: the page IN as OUT, its link previews' addresses absolute
#   when ADDRESS (the page's own address, https://host/path/) is given, else
#   relative as written;
# - WHAT=worker: the service worker IN as OUT, given the list of every file
#   of the page in PAGE (FILES, what it keeps of this build) and named
#   VERSION after their SHA-256, so that every build has its own.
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
  # Every file a page of this build may load, the compressed copies and the
  # worker itself aside (the page is kept as ./).
  file(GLOB_RECURSE files RELATIVE ${PAGE} ${PAGE}/*)
  list(FILTER files EXCLUDE REGEX "(^|/)\\.|\\.(br|gz|new)$|^service_worker\\.js$|^index\\.html$")
  list(SORT files)
  set(sums "")
  set(names "")
  foreach(file IN LISTS files)
    file(SHA256 ${PAGE}/${file} sum)
    string(APPEND sums "${file} ${sum}\n")
    string(APPEND names "\n  '${file}',")
  endforeach()
  file(SHA256 ${PAGE}/index.html sum)
  string(APPEND sums "index.html ${sum}\n")
  string(SHA256 version "${sums}")
  string(SUBSTRING ${version} 0 16 version)
  file(READ ${IN} worker)
  string(REPLACE "@VERSION@" "${version}" worker "${worker}")
  string(REPLACE "'@FILES@'," "'./',${names}" worker "${worker}")
  file(WRITE ${OUT}.new "${worker}")
  file(RENAME ${OUT}.new ${OUT})
else()
  message(FATAL_ERROR "page_files.cmake: WHAT is index or worker")
endif()
