# Helpers shared by the folders' CMake files. Sources are picked up by glob, so adding a file needs no
# CMake edit; a folder with no sources yet makes no target, and its dependents leave it out. Folders are
# added lowest layer first, so a dependency's target exists by the time a dependent asks for it.

function(zelvano_existing_targets out)
  set(found "")
  foreach(dep ${ARGN})
    if(TARGET ${dep} OR NOT dep MATCHES "^[a-z_]+$")
      list(APPEND found ${dep})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zelvano_static_library(<target> FOLDERS <folders...> INCLUDE <dir> [DEPS <targets...>]
# [PRIVATE_DEPS <targets...>]): a static library of the folders' .cpp files, its headers included from <dir>.
function(zelvano_static_library target)
  cmake_parse_arguments(ARG "" "INCLUDE" "FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources "")
  foreach(folder ${ARG_FOLDERS})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  # A process entry builds its own executable, not the library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  zelvano_existing_targets(deps ${ARG_DEPS})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${ARG_INCLUDE})
  target_link_libraries(${target} PUBLIC ${deps} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# zelvano_library(<target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>]): a static library of the
# folder's .cpp files, whose headers are included as "<folder>/<Header>.h" from the folder's parent.
function(zelvano_library target)
  zelvano_static_library(${target} FOLDERS ${CMAKE_CURRENT_SOURCE_DIR} INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/.. ${ARGN})
endfunction()

# zelvano_system_library(<target> FOLDERS <folders...> [DEPS ...] [PRIVATE_DEPS ...]): one static library of the
# system's own folders, whose headers are included as "<folder>/<Header>.h" from the project root.
function(zelvano_system_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  list(TRANSFORM ARG_FOLDERS PREPEND ${CMAKE_SOURCE_DIR}/)
  zelvano_static_library(${target} FOLDERS ${ARG_FOLDERS} INCLUDE ${CMAKE_SOURCE_DIR}
    DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
endfunction()

# zelvano_tests(<executable> LABEL <label> [DEPS <targets...>]): one test executable for a layer or
# subsystem, its cases registered one by one with CTest under the label.
function(zelvano_tests target)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  zelvano_existing_targets(deps ${ARG_DEPS})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${deps} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  add_dependencies(${target} bundle)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 180 LABELS ${ARG_LABEL})
endfunction()
