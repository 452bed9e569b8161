# Compiler cache and warning flags shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Precompiled headers need these sloppiness settings to stay cacheable; a base folder and no
  # hashed working folder let clones of the repository share the cache. A precompiled header holds
  # the paths of the clone it was built in, so the sources built on one hit only in a clone in the
  # same folder (a CI workspace, a rebuild); in a clone elsewhere they miss.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
      ${CCACHE_PROGRAM})
endif()

# The program, about forty test programs and the benchmarks each link Qt and most of our libraries
# with their debug information: mold (installed by scripts/install-deps.sh), else lld, links them
# several times faster than the default linker, which is used when neither is found.
find_program(KINOVAR_MOLD mold)
find_program(KINOVAR_LLD ld.lld)
if(KINOVAR_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(KINOVAR_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Debug information: line tables only (-g1) in the default RelWithDebInfo build. Backtraces and
# profiles keep their functions, files and lines; what goes is the description of every type and
# local variable, which made half of a test source's compile time and a 220 MB precompiled header
# that each compiler run maps. A debugger session that wants local variables configures with
# -DKINOVAR_FULL_DEBUG_INFO=ON (or a Debug build, which keeps -g).
option(KINOVAR_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(NOT KINOVAR_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

add_library(kinovar_warnings INTERFACE)
target_compile_options(kinovar_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
if(KINOVAR_WERROR)
  target_compile_options(kinovar_warnings INTERFACE -Werror)
endif()
