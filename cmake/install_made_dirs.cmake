# Run by `cmake --install` before the first file is installed: writes down
# which folders of the install do not exist yet, so that cmake/uninstall.cmake
# removes the folders the install made and no other. verluhe_install_dirs
# holds the install's folders, relative to the prefix; verluhe_made_dirs_file
# is where the list goes.
# The folders are written as the install manifest writes its files: without
# DESTDIR, which the uninstall puts in front again.
set(made)
foreach(dir IN LISTS verluhe_install_dirs)
  set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
  cmake_path(NORMAL_PATH path)
  string(REGEX REPLACE "/+$" "" path "${path}")
  # The folder and each of its parents up to the first that exists.
  while(path AND NOT path STREQUAL "/" AND NOT IS_DIRECTORY "$ENV{DESTDIR}${path}")
    list(APPEND made "${path}")
    cmake_path(GET path PARENT_PATH path)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
string(REPLACE ";" "\n" made "${made}")
file(WRITE "${verluhe_made_dirs_file}" "${made}\n")
