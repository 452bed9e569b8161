# Unity builds: a library or benchmark compiles its sources in batches, one compiler run per batch,
# so the inline code of the Qt and standard headers every source uses is compiled once a batch
# instead of once a source. Four sources a batch: eight table-layer sources took 36 s of CPU as
# one batch, one of them alone 16 s; but a change to one source recompiles its whole batch,
# and four take 26 s, under 30 s. A source that cannot share a batch sets
# SKIP_UNITY_BUILD_INCLUSION in its folder's CMakeLists.txt and says why there.
option(KINOVAR_UNITY_BUILD "Compile the sources of each library in batches" ON)
set(KINOVAR_UNITY_BATCH_SIZE 4)
function(kinovar_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${KINOVAR_UNITY_BUILD}
                                             UNITY_BUILD_BATCH_SIZE ${KINOVAR_UNITY_BATCH_SIZE})
endfunction()

# Qt's meta-object compiler runs only for a target whose folder declares a meta-object class. For
# any other target AUTOMOC would still generate an empty mocs_compilation.cpp and compile it with
# the precompiled header: about a hundred compiler runs, a fifth of a full build's summed time, for
# files that hold nothing.
function(kinovar_moc_if_needed target)
  file(GLOB_RECURSE candidates ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(file ${candidates})
    file(STRINGS ${file} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include \"[a-z_]+\\.moc\"" LIMIT_COUNT 1)
    if(found)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# kinovar_library(<name> [QT_FREE] [PIC] SOURCES ... [PUBLIC ...] [PRIVATE ...])
#   A static library of one folder; src/ is the include root, so code includes "core/day_time.h",
#   "platform/prompt.h", ... PUBLIC lists what the library's headers need, PRIVATE what only its
#   sources need.
#   QT_FREE: the library makes no windows. It builds on the precompiled header without widget
#   headers, and any QtWidgets header included in it stops the build with an error; linking a
#   widget library stops the configure (kinovar_check_qt_free_links).
#   PIC: a library without Qt that goes into a shared library: built position-independent (Qt's
#   targets already make every library that links them so) and without the precompiled headers,
#   which carry Qt's.
function(kinovar_library name)
  cmake_parse_arguments(ARG "QT_FREE;PIC" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  kinovar_unity_build(${name})
  kinovar_moc_if_needed(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} kinovar_warnings)
  if(ARG_QT_FREE)
    target_include_directories(${name} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/no_widgets)
    set_property(GLOBAL APPEND PROPERTY KINOVAR_QT_FREE_LIBRARIES ${name})
  endif()
  if(ARG_PIC)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  elseif(ARG_QT_FREE)
    target_precompile_headers(${name} REUSE_FROM kinovar_pch_core)
  else()
    target_precompile_headers(${name} REUSE_FROM kinovar_pch)
  endif()
endfunction()

# kinovar_read_layers(<out>): the folders of src/layers.txt, from the bottom layer up.
function(kinovar_read_layers out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/src/layers.txt lines REGEX "^[0-9]+ +[a-z_0-9]+$")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/layers.txt)
  set(folders)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9]+ +" "" folder "${line}")
    list(APPEND folders ${folder})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The link libraries of `target` one step down: all of them for the library itself, what it passes
# on (INTERFACE_LINK_LIBRARIES, a static library's private ones as $<LINK_ONLY:...>) below it.
function(kinovar_link_step target first out)
  if(first)
    get_target_property(items ${target} LINK_LIBRARIES)
  else()
    get_target_property(items ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  set(result)
  foreach(item IN LISTS items)
    if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(item ${CMAKE_MATCH_1})
    endif()
    # A target imported in one folder only (Eigen3::Eigen, a pkg-config library) is not seen here:
    # those are outside libraries without widgets.
    if(item MATCHES "^\\$<" OR NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    list(APPEND result ${item})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Stops the configure when a QT_FREE library or test program links Qt Widgets, itself or through a
# library it links (a window library of ours, say), and names the road. Called once every folder,
# test and benchmark has been added.
function(kinovar_check_qt_free_links)
  get_property(free GLOBAL PROPERTY KINOVAR_QT_FREE_LIBRARIES)
  foreach(library IN LISTS free)
    set(seen ${library})
    set(queue ${library})
    set(road_${library} ${library})
    set(first TRUE)
    while(queue)
      list(POP_FRONT queue current)
      kinovar_link_step(${current} ${first} next)
      if(current STREQUAL library)
        set(first FALSE)
      endif()
      foreach(item IN LISTS next)
        if(item IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${item})
        set(road_${item} "${road_${current}} -> ${item}")
        if(item STREQUAL "Qt6::Widgets")
          message(FATAL_ERROR "${library} is QT_FREE but links Qt Widgets: ${road_${item}}")
        endif()
        list(APPEND queue ${item})
      endforeach()
    endwhile()
  endforeach()
endfunction()

# kinovar_test(<name> [QT_FREE] SOURCES ... DEPS ...)
#   One GoogleTest executable; each test case is a CTest test, run headless. Its sources compile
#   in unity batches like a library's, so two test sources of one program cannot both define a
#   file-local helper or constant under one name: shared ones go into a header of the folder.
#   QT_FREE: the tests of logic. The program runs in a QCoreApplication on the widget-free test
#   main and precompiled header, needs no display plugin, and linking Qt Widgets stops the
#   configure as it does for a QT_FREE library. Otherwise the test main makes a QApplication and
#   installs the presenters (src/presenters).
function(kinovar_test name)
  cmake_parse_arguments(ARG "QT_FREE" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kinovar_unity_build(${name})
  kinovar_moc_if_needed(${name})
  if(ARG_QT_FREE)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} kinovar_test_main_core kinovar_warnings)
    target_include_directories(${name} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/no_widgets)
    target_precompile_headers(${name} REUSE_FROM kinovar_test_pch_core)
    set_property(GLOBAL APPEND PROPERTY KINOVAR_QT_FREE_LIBRARIES ${name})
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} kinovar_test_main kinovar_warnings)
    target_precompile_headers(${name} REUSE_FROM kinovar_test_pch)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KINOVAR_SILENT=1"
               TIMEOUT 300
               FIXTURES_REQUIRED text_harvest)
endfunction()
