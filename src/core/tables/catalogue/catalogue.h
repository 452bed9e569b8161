// The catalogue files of the data dictionary. Each file declares the tables of one area and
// returns them from one function; all() lists every function once, so the dictionary is built
// in one known order (no static registration that a linker could drop).
//
// To add a catalogue file: write <area>.cpp with `std::vector<TableDecl> <area>Tables()` (see
// core/tables/declaration.h for how a table is declared), declare the function below, add one
// line to all() in catalogue.cpp and the file to src/core/tables/CMakeLists.txt.
#pragma once
#include "core/tables/declaration.h"

#include <vector>

namespace kinovar::tables::catalogue {

// Report work tables, curve scratch tables and the text export file.
std::vector<TableDecl> reportTables();

// Registers shared by every subsystem: persons, groups, exercises, sensors, reference levels,
// jump descriptions, export file names and EMG set-ups.
std::vector<TableDecl> registerTables();

// Reference tables shipped in the lang folder: standard exercises, their pictures, sports and
// the shuttle-run levels.
std::vector<TableDecl> referenceTables();

// Every table of the dictionary.
std::vector<TableDecl> all();

}  // namespace kinovar::tables::catalogue
