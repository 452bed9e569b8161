# Writes the help pages of the repository's help/ folder into a C++ source as shipped files
# ("help\<name>"), so the program carries them and installs them into its folder.
# Run as: cmake -DHELP_DIR=<folder> -DOUTPUT=<file.cpp> -P embed_help_pages.cmake
file(GLOB pages RELATIVE ${HELP_DIR} ${HELP_DIR}/*.htm ${HELP_DIR}/*.css)
list(SORT pages)
set(arrays "")
set(entries "")
set(index 0)
foreach(page IN LISTS pages)
  file(READ ${HELP_DIR}/${page} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n " bytes "${bytes}")
  string(APPEND arrays "const unsigned char page${index}[] = {\n ${bytes}\n};\n")
  string(APPEND entries "      {\"help\\\\${page}\", page${index}, sizeof(page${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(source "// Generated from help/ by src/platform/embed_help_pages.cmake; do not edit.
#include \"platform/shipped_files.h\"

namespace kinovar {
namespace {
${arrays}}  // namespace

const std::vector<ShippedFile>& shippedHelpPages() {
  static const std::vector<ShippedFile> files = {
${entries}  };
  return files;
}

}  // namespace kinovar
")
# Rewritten only when it changed, so an untouched page rebuilds nothing.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${source}" @ONLY)
