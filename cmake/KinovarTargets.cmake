# kinovar_library(<name> SOURCES ... [DEPS ...])
#   A static library of one subsystem; its folder's parent (src/) is the include root,
#   so code includes "core/day_time.h", "platform/prompt.h", ...
function(kinovar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE kinovar_warnings)
  target_precompile_headers(${name} REUSE_FROM kinovar_pch)
endfunction()

# kinovar_test(<name> SOURCES ... DEPS ...)
#   One GoogleTest executable; each test case is a CTest test, run headless.
function(kinovar_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kinovar_test_main kinovar_warnings)
  target_precompile_headers(${name} REUSE_FROM kinovar_test_pch)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KINOVAR_SILENT=1"
               TIMEOUT 300)
endfunction()
