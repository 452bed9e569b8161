// The catalogue files of the data dictionary. Each file declares the tables of one area and
// returns them from one function; all() lists every function once, so the dictionary is built
// in one known order (no static registration that a linker could drop).
//
// To add a catalogue file: write <area>.cpp with `std::vector<TableDecl> <area>Tables()` (see
// tables/declaration.h for how a table is declared), declare the function below, add one
// line to all() in catalogue.cpp and the file to src/tables/CMakeLists.txt.
#pragma once
#include "tables/declaration.h"

#include <vector>

namespace kinovar::tables::catalogue {

// Report work tables, curve scratch tables and the text export file.
std::vector<TableDecl> reportTables();
// GLO:ASCIIFILENAME: the file name of the text export table ASCII2, read at each open.
QString& asciiFileName();

// Test headers and their detail tables: multichannel, jump and load, field and timed tests.
std::vector<TableDecl> multichannelTestTables();
std::vector<TableDecl> jumpLoadTestTables();
std::vector<TableDecl> fieldTestTables();

// Trials parked per person in the module database while a test window changes person: the jump
// test's lists, and the load test's lists.
std::vector<TableDecl> parkedJumpTables();
std::vector<TableDecl> parkedLoadTables();
// The rehab test's trials waiting to be saved, in the module database.
std::vector<TableDecl> rehabTrialTables();

// Tables declared for person deletion only: no window reads or writes them.
std::vector<TableDecl> declaredOnlyTables();

// Tests of an older generation that only the exchange file import writes.
std::vector<TableDecl> importOnlyTables();

// Tables of earlier data versions, read by the version conversion.
std::vector<TableDecl> olderVersionTables();

// Registers shared by every subsystem: persons, groups, exercises, sensors, reference levels,
// jump descriptions, export file names and EMG set-ups.
std::vector<TableDecl> registerTables();

// Reference tables shipped in the lang folder: standard exercises, their pictures, sports and
// the shuttle-run levels.
std::vector<TableDecl> referenceTables();

// Every table of the dictionary.
std::vector<TableDecl> all();

}  // namespace kinovar::tables::catalogue
