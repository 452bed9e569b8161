// One write of report work tables: the tables opened, emptied and refilled in one transaction, so
// a reader finds the whole build or, when any write fails, the rows of the build before.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "tables/table_access.h"

namespace kinovar::report_selection {

struct WorkTableOutcome {
  bool written = false;  // otherwise `error` says why
  QString error;
};

// A build from marked list rows: the write, and the marked tests left out because they are no
// longer stored.
struct MarkedRowsBuild : WorkTableOutcome {
  std::vector<int32_t> gone;
};

// Tells what went wrong with a build, once; true when its tables were written (the tests that
// are gone named first).
bool toldBuild(const MarkedRowsBuild& built);

// Deletes every row of an opened work table; the caller's transaction holds the deletes.
bool emptyWorkTable(tables::TableAccess& table);

// Reads the record whose one-component key `key` holds `value` (set into `field`); false when
// there is none.
bool readByKey(tables::TableAccess& table, const char* field, const char* key, int32_t value);

// The message that a build could not write its tables, with the reason.
QString notWrittenText(const QString& error);
// The message that names the marked tests a build left out because they are no longer stored.
QString goneTestsText(const std::vector<int32_t>& gone);

// Opens `labels`, empties them and runs `fill` with the opened tables in the order given; commits
// when `fill` returns true, rolls everything back otherwise.
WorkTableOutcome rewriteWorkTables(std::initializer_list<const char*> labels,
                                   const std::function<bool(std::vector<tables::TableAccess*>&)>& fill);

}  // namespace kinovar::report_selection
