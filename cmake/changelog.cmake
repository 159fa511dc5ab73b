# The one changelog, CHANGELOG.md at the top of the source, read into what
# each system shows of it: the Debian package's changelog, the AppStream
# releases of the metainfo and the Windows CHANGELOG.txt. Its form (see its
# introduction): one "## VERSION (YYYY-MM-DD HH:MM UTC)" heading a version,
# newest first, and under it "- " items, their further lines indented by two
# spaces; anything else (the title, the introduction) is not read.
#
# verluhe_read_changelog(FILE MAINTAINER) sets, from the newest version down:
#   VERLUHE_NEWEST_VERSION    the newest version
#   VERLUHE_NEWEST_RELEASE    its time, "YYYY-MM-DD HH:MM UTC"
#   VERLUHE_DEBIAN_CHANGELOG  the Debian changelog, each item's lines as they are written, MAINTAINER's
#   VERLUHE_RELEASES_XML      <release> elements with their changes, for the metainfo
#   VERLUHE_CHANGELOG_TEXT    the plain text of every version, each change wrapped at 76 columns (LF line ends)

# The version's items, as lists: `items` (each change on one line) and
# `debian` (each change's lines as written, joined by {newline}).
function(verluhe_changelog_version_done)
  if(NOT current STREQUAL "")
    list(APPEND items "${current}")
    list(APPEND debian "${current_lines}")
  endif()
  set(items "${items}" PARENT_SCOPE)
  set(debian "${debian}" PARENT_SCOPE)
  set(current "" PARENT_SCOPE)
  set(current_lines "" PARENT_SCOPE)
endfunction()

function(verluhe_read_changelog file maintainer)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines)
  set(versions "")  # each version's lines, in the order read, as version|stamp|item|item...
  set(version "")
  set(xml "")
  set(text "")
  set(debian_text "")
  set(newest_version "")
  set(newest_release "")
  # A sentinel heading after the last line closes the last version.
  list(APPEND lines "## {end} (0000-00-00 00:00 UTC)")
  foreach(line IN LISTS lines)
    # A CMake list splits at semicolons: kept as a mark until written out.
    string(REPLACE ";" "{semicolon}" line "${line}")
    if(line MATCHES "^## ")
      if(NOT version STREQUAL "")
        verluhe_changelog_version_done()
        if(items STREQUAL "")
          message(FATAL_ERROR "${file}: version ${version} lists no change")
        endif()
        execute_process(COMMAND date -u -d "${stamp}" +%Y-%m-%d OUTPUT_VARIABLE date
          OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND date -u -d "${stamp}" -R OUTPUT_VARIABLE rfc_date
          OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        if(NOT debian_text STREQUAL "")
          string(APPEND debian_text "\n")
        endif()
        string(APPEND debian_text "verluhe (${version}) unstable; urgency=medium\n\n")
        foreach(change IN LISTS debian)
          string(REPLACE "{newline}" "\n    " change "${change}")
          string(APPEND debian_text "  * ${change}\n")
        endforeach()
        string(APPEND debian_text "\n -- ${maintainer}  ${rfc_date}\n")
        string(APPEND xml "    <release version=\"${version}\" date=\"${date}\">\n      <description>\n        <ul>\n")
        string(APPEND text "${version} (${date})\n\n")
        foreach(item IN LISTS items)
          string(REPLACE "&" "&amp;" escaped "${item}")
          string(REPLACE "<" "&lt;" escaped "${escaped}")
          string(REPLACE "{semicolon}" ";" escaped "${escaped}")
          string(APPEND xml "          <li>${escaped}</li>\n")
          # Each change wrapped at 76 columns under its bullet.
          string(REGEX MATCHALL "[^ ]+" words "${item}")  # the marks stay inside the words
          set(out "  *")
          set(width 3)
          foreach(word IN LISTS words)
            string(REPLACE "{semicolon}" ";" shown "${word}")
            string(LENGTH "${shown}" length)
            math(EXPR next "${width} + 1 + ${length}")
            if(next GREATER 76 AND width GREATER 4)
              string(APPEND out "\n   ")
              set(width 3)
              math(EXPR next "${width} + 1 + ${length}")
            endif()
            string(APPEND out " ${word}")
            set(width ${next})
          endforeach()
          string(APPEND text "${out}\n")
        endforeach()
        string(APPEND xml "        </ul>\n      </description>\n    </release>\n")
        string(APPEND text "\n")
      endif()
      if(NOT line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]) UTC\\)$")
        message(FATAL_ERROR "${file}: '${line}' is no version's heading: write '## VERSION (YYYY-MM-DD HH:MM UTC)'")
      endif()
      set(version ${CMAKE_MATCH_1})
      set(stamp "${CMAKE_MATCH_2} UTC")
      if(newest_version STREQUAL "")
        set(newest_version ${version})
        set(newest_release "${stamp}")
      endif()
      set(items "")
      set(debian "")
      set(current "")
      set(current_lines "")
    elseif(version STREQUAL "")
      # the title and the introduction
    elseif(line MATCHES "^- (.*)$")
      verluhe_changelog_version_done()
      set(current "${CMAKE_MATCH_1}")
      set(current_lines "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +([^ ].*)$" AND NOT current STREQUAL "")
      string(APPEND current " ${CMAKE_MATCH_1}")
      string(APPEND current_lines "{newline}${CMAKE_MATCH_1}")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "${file}: '${line}' under version ${version} is no change: begin each with '- ' and indent its further lines by two spaces")
    endif()
  endforeach()
  if(newest_version STREQUAL "")
    message(FATAL_ERROR "${file} names no version")
  endif()
  string(REPLACE "{semicolon}" ";" text "${text}")
  string(REPLACE "{semicolon}" ";" debian_text "${debian_text}")
  set(VERLUHE_NEWEST_VERSION "${newest_version}" PARENT_SCOPE)
  set(VERLUHE_NEWEST_RELEASE "${newest_release}" PARENT_SCOPE)
  set(VERLUHE_DEBIAN_CHANGELOG "${debian_text}" PARENT_SCOPE)
  set(VERLUHE_RELEASES_XML "${xml}" PARENT_SCOPE)
  set(VERLUHE_CHANGELOG_TEXT "${text}" PARENT_SCOPE)
endfunction()

# As a script, for the test of the changelogs: writes OUT_DIR/changelog,
# OUT_DIR/CHANGELOG.txt and OUT_DIR/releases.xml made of CHANGELOG for MAINTAINER.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  verluhe_read_changelog(${CHANGELOG} "${MAINTAINER}")
  file(WRITE ${OUT_DIR}/changelog "${VERLUHE_DEBIAN_CHANGELOG}")
  file(WRITE ${OUT_DIR}/CHANGELOG.txt "${VERLUHE_CHANGELOG_TEXT}")
  file(WRITE ${OUT_DIR}/releases.xml "${VERLUHE_RELEASES_XML}")
endif()
