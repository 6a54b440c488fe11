# Helpers shared by the folders' CMake files. Sources are picked up by glob, so adding a file needs no
# CMake edit; a folder with no sources yet makes no target, and its dependents leave it out. Folders are
# added lowest layer first, so a dependency's target exists by the time a dependent asks for it.
#
# Walls: a target's headers are reached only through an include root of its own, a folder of the build
# holding links to the target's folders under their include names ("uikit", "core", "SDK/SQLiteHelper").
# A target sees its own root and the roots of the targets it uses, nothing else. Which of our targets a
# target may use is what its DEPS and PRIVATE_DEPS name (lower-case names); scripts/check-includes.py reads
# the same calls and checks every include line against them.

set(ZELVANO_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(zelvano_existing_targets out)
  set(found "")
  foreach(dep ${ARGN})
    if(TARGET ${dep} OR NOT dep MATCHES "^[a-z_]+$")
      list(APPEND found ${dep})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zelvano_include_root(<target> <root> <folders...>): the build folder that exports the folders of the target,
# each linked under its path relative to <root>.
function(zelvano_include_root target root)
  set(dir ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder ${ARGN})
    # A folder inside another folder of the list is reached through the outer one's link (a link of its own
    # would be made inside the source tree, through that link).
    set(nested FALSE)
    foreach(outer ${ARGN})
      string(FIND "${folder}" "${outer}/" position)
      if(position EQUAL 0)
        set(nested TRUE)
      endif()
    endforeach()
    if(nested)
      continue()
    endif()
    file(RELATIVE_PATH name ${root} ${folder})
    get_filename_component(parent ${dir}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${dir}/${name})
      file(CREATE_LINK ${folder} ${dir}/${name} SYMBOLIC)
    endif()
  endforeach()
  set(ZELVANO_INCLUDE_ROOT ${dir} PARENT_SCOPE)
endfunction()

# zelvano_static_library(<target> FOLDERS <folders...> ROOT <dir> [DEPS <targets...>]
# [PRIVATE_DEPS <targets...>]): a static library of the folders' .cpp files, its headers included by their
# path below <dir>. The library builds as one unity source per batch of files (see ZELVANO_UNITY).
function(zelvano_static_library target)
  cmake_parse_arguments(ARG "" "ROOT" "FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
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
  zelvano_existing_targets(private_deps ${ARG_PRIVATE_DEPS})
  zelvano_include_root(${target} ${ARG_ROOT} ${ARG_FOLDERS})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${ZELVANO_INCLUDE_ROOT})
  target_link_libraries(${target} PUBLIC ${deps} PRIVATE ${private_deps})
  zelvano_fast_build(${target})
  zelvano_standard_headers(${target})
endfunction()

# zelvano_library(<target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>]): a platform layer, the folder's
# .cpp files, its headers included as "<folder>/<Header>.h".
function(zelvano_library target)
  zelvano_static_library(${target} FOLDERS ${CMAKE_CURRENT_SOURCE_DIR} ROOT ${CMAKE_SOURCE_DIR}/platform ${ARGN})
endfunction()

# zelvano_system_library(<target> FOLDERS <folders...> [DEPS ...] [PRIVATE_DEPS ...]): a target of the system's
# own folders (named from the project root), whose headers are included as "<folder>/<Header>.h".
function(zelvano_system_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  list(TRANSFORM ARG_FOLDERS PREPEND ${CMAKE_SOURCE_DIR}/)
  zelvano_static_library(${target} FOLDERS ${ARG_FOLDERS} ROOT ${CMAKE_SOURCE_DIR}
    DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
endfunction()

# Unity builds: a library compiles as a few large sources instead of one per file, which parses the shared
# headers and makes the common templates once per batch. The unity sources are written into the build with
# includes relative to themselves, so that two clones of the project build the same text (and the compiler
# cache serves the second). ZELVANO_UNITY=OFF compiles the libraries and programs file by file (to find a file
# that misses an include); ZELVANO_UNITY_TESTS, which follows ZELVANO_UNITY unless set, does the same for the test
# programs.
option(ZELVANO_UNITY "Build the libraries as unity sources" ON)
option(ZELVANO_UNITY_TESTS "Build the test programs as unity sources" ${ZELVANO_UNITY})
# Files per unity source: 32 builds the ThreadSanitizer tests in four fifths of the processor time 16 takes, and
# still gives two processors enough sources to share.
set(ZELVANO_UNITY_BATCH 32)
# zelvano_fast_build(<target> [UNITY <on/off>] [ALONE <sources...>]): the target as unity sources when UNITY
# (ZELVANO_UNITY by default) is on. The ALONE sources, which have compile properties of their own, stay out of
# the batches and compile as they are.
function(zelvano_fast_build target)
  cmake_parse_arguments(ARG "" "UNITY" "ALONE" ${ARGN})
  if(NOT DEFINED ARG_UNITY)
    set(ARG_UNITY ${ZELVANO_UNITY})
  endif()
  if(NOT ARG_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(ARG_ALONE)
    list(REMOVE_ITEM sources ${ARG_ALONE})
  endif()
  list(SORT sources)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set(unity_sources "")
  set(content "")
  set(count 0)
  set(batch 0)
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${dir} ${source})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL ZELVANO_UNITY_BATCH)
      file(CONFIGURE OUTPUT ${dir}/${target}_${batch}.cpp CONTENT "${content}")
      list(APPEND unity_sources ${dir}/${target}_${batch}.cpp)
      set(content "")
      set(count 0)
      math(EXPR batch "${batch} + 1")
    endif()
  endforeach()
  if(count GREATER 0)
    file(CONFIGURE OUTPUT ${dir}/${target}_${batch}.cpp CONTENT "${content}")
    list(APPEND unity_sources ${dir}/${target}_${batch}.cpp)
  endif()
  set_target_properties(${target} PROPERTIES SOURCES "${unity_sources};${ARG_ALONE}")
endfunction()

# Precompiled standard headers: a library built file by file (ZELVANO_UNITY=OFF) parses the same standard headers
# for every file, most of the time a small file takes. ZELVANO_PCH parses them once, into a header that every
# library reuses. A file that uses a standard header it does not include then still compiles (the project's own
# headers are still needed in every file that uses them).
option(ZELVANO_PCH "Precompile the standard headers for the libraries" OFF)
if(ZELVANO_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/standard_headers.cpp CONTENT "")
  add_library(zelvano_standard_headers OBJECT ${CMAKE_BINARY_DIR}/standard_headers.cpp)
  target_precompile_headers(zelvano_standard_headers PRIVATE <algorithm> <array> <atomic> <chrono> <cmath>
    <condition_variable> <cstddef> <cstdint> <deque> <functional> <map> <memory> <mutex> <optional> <set>
    <span> <string> <string_view> <typeindex> <utility> <vector> ${CMAKE_SOURCE_DIR}/cmake/StandardInstantiations.h)
endif()
# zelvano_standard_headers(<target>): the target reuses the precompiled standard headers when ZELVANO_PCH is on.
function(zelvano_standard_headers target)
  if(ZELVANO_PCH)
    target_precompile_headers(${target} REUSE_FROM zelvano_standard_headers)
  endif()
endfunction()

# zelvano_tests(<executable> LABEL <label> [DEPS <targets...>]): one test executable for a layer or
# subsystem, registered with CTest one GoogleTest suite per test under the label (cmake/GTestSuites.cmake
# lists the suites each time the program is linked). The test programs build as unity
# sources like the libraries and share one precompiled header of the test framework and the standard library.
function(zelvano_tests target)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  zelvano_existing_targets(deps ${ARG_DEPS})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${deps} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_precompile_headers(${target} REUSE_FROM test_support)
  zelvano_fast_build(${target} UNITY ${ZELVANO_UNITY_TESTS})
  add_dependencies(${target} bundle)
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DOUTPUT=${suites} -DLABEL=${ARG_LABEL} -DTIMEOUT=600
      -P ${ZELVANO_CMAKE_DIR}/GTestSuites.cmake
    VERBATIM)
  # CTest reads the list when it runs; before the first build there is none, and no test.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include} "if(EXISTS [[${suites}]])\n  include([[${suites}]])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
