// The data check at a version change: a fixed chain of steps that bring the tables of earlier
// data versions into the current tables, then the person-group links that the stored tests
// imply. A step only ever fills a current table that is missing or empty; a table that holds
// records, or that cannot be read, is left exactly as it is. Older tables are only read.
#pragma once
#include <QString>
#include <QStringList>

namespace kinovar::conversion {

// What the progress window shows. The chain reports after every record.
class ConversionView {
 public:
  virtual ~ConversionView() = default;
  virtual void showInfo(const QString& text) = 0;
  virtual void showCounts(qint64 toConvert, qint64 converted, int percent) = 0;
};

struct ConversionOutcome {
  // One readable line per table that could not be read or written, and per step that had to
  // leave records out. Empty when every step went through.
  QStringList problems;
  bool succeeded() const { return problems.isEmpty(); }
};

// Runs every step on the current context's tables (all in the main database).
ConversionOutcome runConversionChain(ConversionView& view);

}  // namespace kinovar::conversion
