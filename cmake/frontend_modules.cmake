# The window front-end (SDL2, and through it X11 and Wayland) and the
# screensaver front-end (Xlib and its shared-memory extension) are modules
# the program loads with dlopen only when one is chosen: a headless or a
# terminal run maps no graphics library. The core (the show, the PC, the
# host, the recorders) lives once, in the program, which exports what the
# modules call (cmake/module_exports.list); a module links only its own
# libraries, and the picture's looks, which only the modules make. See
# docs/internals.md, "Front-end modules".
include(GNUInstallDirs)

# Where the program looks for its modules, relative to its own folder: the
# package's private folder once installed (Debian's lib/<triplet>/verluhe
# under the prefix, whatever the prefix, or lib/verluhe where the compiler
# names no triplet), or lib/verluhe beside the program in the build folder.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(VERLUHE_MODULE_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/verluhe)
else()
  set(VERLUHE_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/verluhe)
endif()
file(RELATIVE_PATH verluhe_installed_modules /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${VERLUHE_MODULE_DIR})
set(verluhe_build_modules lib/verluhe)

# A front-end's code, compiled once as position-independent code: linked
# into its module and into a static room of the same name that the tests
# and benchmarks link. Only the front-end's own libraries are linked to it,
# never a room of the core: the core is the program's.
function(verluhe_frontend_code name)
  cmake_parse_arguments(CODE "" "" "FOLDERS;FILES;LINKS" ${ARGN})
  verluhe_sources(sources FOLDERS ${CODE_FOLDERS} FILES ${CODE_FILES})
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${CODE_LINKS})
  target_compile_definitions(${name} PRIVATE VERLUHE_VERSION="${PROJECT_VERSION}")
  # A module shows the program its entry alone.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# What of the window needs no graphics library is the core's: the kept
# place (its file's name is the command line's) and the window's geometry.
file(GLOB window_core_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/front/window/kept_window*.cpp
  ${CMAKE_SOURCE_DIR}/src/front/window/window_geometry*.cpp)
add_library(verluhe_window_core STATIC ${window_core_sources})
target_include_directories(verluhe_window_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(verluhe_window_core PUBLIC verluhe_front verluhe_look verluhe_os verluhe_host)

file(GLOB window_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/front/window/*.cpp)
list(REMOVE_ITEM window_sources ${window_core_sources})
list(TRANSFORM window_sources REPLACE "^${CMAKE_SOURCE_DIR}/src/" "")
verluhe_frontend_code(verluhe_window_code FILES ${window_sources} FOLDERS front/window/linux
  LINKS SDL2::SDL2 X11::X11 PkgConfig::WAYLAND_CLIENT)
verluhe_frontend_code(verluhe_screensaver_code FOLDERS front/screensaver front/screensaver/x11 LINKS X11::X11 X11::Xext)
# The picture's looks are made only by the front-ends that draw: each module
# carries its own copy, so that the program, which makes no picture, does
# not choose their vector code's processor at every start.
verluhe_frontend_code(verluhe_look_code FOLDERS ${verluhe_look_folders} FILES ${verluhe_look_files})

# The static rooms, for the tests and benchmarks: the same code with the core's rooms.
add_library(verluhe_window STATIC)
target_link_libraries(verluhe_window PUBLIC verluhe_window_code verluhe_window_core verluhe_record)
add_library(verluhe_screensaver STATIC)
target_link_libraries(verluhe_screensaver PUBLIC verluhe_screensaver_code verluhe_window_core)

# The modules, in the build folder where the program built there finds them.
function(verluhe_frontend_module name file_name)
  add_library(${name} MODULE)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${file_name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${verluhe_build_modules})
endfunction()
verluhe_frontend_module(verluhe_window_frontend window-frontend verluhe_window_code verluhe_look_code)
verluhe_frontend_module(verluhe_screensaver_frontend screensaver-frontend verluhe_screensaver_code verluhe_look_code)

# The program's side: the factories that load a module and make its front-end.
verluhe_room(verluhe_front_loaded FOLDERS front/loaded LINKS verluhe_front verluhe_window_core verluhe_os ${CMAKE_DL_LIBS})
target_compile_definitions(verluhe_front_loaded PRIVATE VERLUHE_VERSION="${PROJECT_VERSION}"
  VERLUHE_INSTALLED_MODULES="${verluhe_installed_modules}" VERLUHE_BUILD_MODULES="${verluhe_build_modules}")

# The program carries the core's rooms whole (a module may call what the
# program itself does not) and exports what the list names; building it
# builds its modules.
function(verluhe_program_for_modules program)
  set(core verluhe_front verluhe_window_core verluhe_record verluhe_record_images verluhe_os verluhe_host verluhe_pc)
  set(whole)
  foreach(room IN LISTS core)
    list(APPEND whole $<TARGET_FILE:${room}>)
  endforeach()
  set(exports ${CMAKE_SOURCE_DIR}/cmake/module_exports.list)
  target_link_options(${program} PRIVATE LINKER:--whole-archive ${whole} LINKER:--no-whole-archive LINKER:--dynamic-list=${exports})
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${exports})
  add_dependencies(${program} ${core} verluhe_window_frontend verluhe_screensaver_frontend)
endfunction()
