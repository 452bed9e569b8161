# Compiler cache and warning flags shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Precompiled headers need these sloppiness settings to stay cacheable; a base folder and no
  # hashed working folder let clones of the repository in other folders share the cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
      ${CCACHE_PROGRAM})
endif()

# Linking the program and the test programs with the default linker took longer than compiling
# most of their sources; mold (installed by scripts/install-deps.sh), else lld, links them in a
# fraction of that. Without either, the compiler's default linker is used.
find_program(KINOVAR_MOLD mold)
find_program(KINOVAR_LLD ld.lld)
if(KINOVAR_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(KINOVAR_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_library(kinovar_warnings INTERFACE)
target_compile_options(kinovar_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
if(KINOVAR_WERROR)
  target_compile_options(kinovar_warnings INTERFACE -Werror)
endif()
