// Small layouts and rows for the report engine's tests: an A4 page with 10 mm margins, so the
// space between the bands is easy to work out by hand.
#pragma once
#include <QString>
#include <vector>

#include "report/report_builder.h"
#include "report/report_layout.h"
#include "report/row_source.h"

namespace kinovar::report::testing {

struct FixtureRow {
  QString group;
  QString name;
  double value = 0;
};

inline ReportLayout a4Layout() {
  ReportLayout layout;
  layout.title = QStringLiteral("Fixture report");
  layout.page.size = QPageSize(QPageSize::A4);
  layout.page.orientation = QPageLayout::Portrait;
  layout.page.margins = QMarginsF(10, 10, 10, 10);
  return layout;
}

// Rows handed over one by one, as a report's caller may give them.
inline std::unique_ptr<CallbackRows> rowsOf(std::vector<FixtureRow> rows) {
  auto shared = std::make_shared<std::vector<FixtureRow>>(std::move(rows));
  auto next = std::make_shared<std::size_t>(0);
  const qint64 count = qint64(shared->size());
  return std::make_unique<CallbackRows>(
      [shared, next](RowWriter& row) {
        if (*next >= shared->size()) return false;
        const FixtureRow& r = (*shared)[(*next)++];
        row.set(QStringLiteral("GROUP"), r.group);
        row.set(QStringLiteral("NAME"), r.name);
        row.set(QStringLiteral("VALUE"), r.value);
        return true;
      },
      count);
}

// `count` rows of `group`, named group + number, with values 1, 2, 3 ... times `step`.
inline void addRows(std::vector<FixtureRow>& rows, const QString& group, int count, double step = 1) {
  for (int i = 1; i <= count; ++i) rows.push_back({group, group + QString::number(i), i * step});
}

// The rows laid out on plain A4 paper, as the printer would give it.
inline ReportDocument buildOnA4(const ReportLayout& layout, RowSource& source) {
  return ReportBuilder::build(layout, source, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}

inline ReportDocument buildOnA4(const ReportLayout& layout, std::vector<FixtureRow> rows) {
  return buildOnA4(layout, *rowsOf(std::move(rows)));
}

}  // namespace kinovar::report::testing
