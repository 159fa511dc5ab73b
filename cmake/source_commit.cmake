# The commit the program is built from, for --version: where the source is
# a git checkout, generated/app/source_commit.h names its commit, written
# afresh whenever the checkout's HEAD moves (a commit, a checkout, a rebase:
# each is a line in its reflog); elsewhere (a release tarball, the Debian
# package's source) it names none. Run as a script (-P) it writes the file.
if(CMAKE_SCRIPT_MODE_FILE)
  set(commit "")
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
      OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      set(commit "")
    endif()
  endif()
  file(WRITE ${OUTPUT}.new "#define VERLUHE_SOURCE_COMMIT \"${commit}\"\n")
  file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUTPUT}.new)
  # The stamp says it was looked at; the header changes only with the commit.
  file(TOUCH ${OUTPUT}.stamp)
  return()
endif()

function(verluhe_source_commit target)
  set(header ${CMAKE_BINARY_DIR}/generated/app/source_commit.h)
  find_program(VERLUHE_GIT git)
  set(reflog "")
  if(VERLUHE_GIT)
    execute_process(COMMAND ${VERLUHE_GIT} -C ${CMAKE_SOURCE_DIR} rev-parse --absolute-git-dir
      OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed AND EXISTS ${git_dir}/logs/HEAD)
      set(reflog ${git_dir}/logs/HEAD)
    endif()
  endif()
  if(reflog)
    add_custom_command(OUTPUT ${header}.stamp BYPRODUCTS ${header}
      COMMAND ${CMAKE_COMMAND} -DGIT=${VERLUHE_GIT} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${header}
        -P ${CMAKE_SOURCE_DIR}/cmake/source_commit.cmake
      DEPENDS ${reflog} ${CMAKE_SOURCE_DIR}/cmake/source_commit.cmake
      COMMENT "Noting the source's commit"
      VERBATIM)
  else()
    file(WRITE ${header} "#define VERLUHE_SOURCE_COMMIT \"\"\n")
  endif()
  target_sources(${target} PRIVATE ${header})
  if(reflog)
    target_sources(${target} PRIVATE ${header}.stamp)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
endfunction()
