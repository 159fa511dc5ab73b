# Takes away what the last `cmake --install` of this build put in place: the
# files install_manifest.txt lists, then the folders that install made
# (install_made_dirs.txt), where nothing else has been put since. Both lists
# are written without DESTDIR: an install into DESTDIR is taken away with
# the same DESTDIR set.
# Usage: cmake -P cmake/uninstall.cmake BUILD_DIR   (or: cmake --build BUILD_DIR --target uninstall)
if(NOT DEFINED build_dir)
  set(build_dir "${CMAKE_ARGV3}")
endif()
set(manifest "${build_dir}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "${manifest} is missing: nothing was installed from ${build_dir}")
endif()
file(STRINGS "${manifest}" files)
foreach(file IN LISTS files)
  set(file "$ENV{DESTDIR}${file}")
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()

set(made_dirs_file "${build_dir}/install_made_dirs.txt")
if(EXISTS "${made_dirs_file}")
  file(STRINGS "${made_dirs_file}" dirs)
  # The deepest first, so that a folder is empty when its parent's turn comes.
  list(SORT dirs)
  list(REVERSE dirs)
  foreach(dir IN LISTS dirs)
    set(dir "$ENV{DESTDIR}${dir}")
    if(IS_DIRECTORY "${dir}")
      file(GLOB left "${dir}/*" "${dir}/.*")
      if(left)
        message(STATUS "Keeping ${dir}: it holds other files")
      else()
        message(STATUS "Removing ${dir}/")
        file(REMOVE_RECURSE "${dir}")  # empty, as checked
      endif()
    endif()
  endforeach()
  file(REMOVE "${made_dirs_file}")
endif()
file(REMOVE "${manifest}")
