// The layout engine on its document model: page and group breaks, the bands that never split,
// figures over pages, groups and the report, page numbers, and reports without rows.
#include <QRegularExpression>
#include <map>
#include <numeric>

#include "report/report_builder.h"
#include "report/report_printer.h"
#include "report_fixture.h"

namespace kinovar::report::testing {
namespace {


// Every text of the page whose top edge is `top` mm.
QString at(const ReportPage& page, double top) { return page.lineAt(top); }

// Page header 20, detail 50, page footer 10 on A4 with 10 mm margins: the body between header
// and footer is 297 - 10 - 20 - 10 - 10 = 247 mm, so four details (200 mm) fit on a page.
ReportLayout tallRows() {
  ReportLayout layout = a4Layout();
  layout.pageHeader = band(20, {text({0, 0, 100, 8}, QStringLiteral("Header")), field({100, 0, 40, 8}, QStringLiteral("NAME"))});
  layout.detail = band(50, {field({0, 0, 60, 8}, QStringLiteral("NAME"))});
  layout.pageFooter = band(10, {pageNumber({0, 0, 60, 8}, QStringLiteral("Page %1 of %2"))});
  return layout;
}

TEST(ReportBuilder, RowsBreakOntoTheNextPageWhenTheBodyIsFull) {
  std::vector<FixtureRow> rows;
  addRows(rows, QStringLiteral("r"), 9);
  const ReportDocument document = buildOnA4(tallRows(), rows);
  ASSERT_EQ(document.pages.size(), 3u);
  EXPECT_EQ(document.rows, 9);
  const std::vector<std::pair<QStringList, QString>> expected{
      {{QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3"), QStringLiteral("r4")}, QStringLiteral("Page 1 of 3")},
      {{QStringLiteral("r5"), QStringLiteral("r6"), QStringLiteral("r7"), QStringLiteral("r8")}, QStringLiteral("Page 2 of 3")},
      {{QStringLiteral("r9")}, QStringLiteral("Page 3 of 3")}};
  for (std::size_t p = 0; p < expected.size(); ++p) {
    const ReportPage& page = document.pages[p];
    // The page header sees the row about to print: the first row of its page.
    EXPECT_EQ(at(page, 10), QStringLiteral("Header ") + expected[p].first.front()) << p;
    for (int d = 0; d < int(expected[p].first.size()); ++d) EXPECT_EQ(at(page, 30 + 50 * d), expected[p].first[size_t(d)]) << p;
    // The page footer stands at the foot of every page, the last one too.
    EXPECT_EQ(at(page, 297 - 10 - 10), expected[p].second) << p;
  }
}

TEST(ReportBuilder, AFooterThatDoesNotFitMovesWholeToTheNextPage) {
  ReportLayout layout = tallRows();
  layout.groups.push_back(group(QStringLiteral("GROUP"),
                                      band(10, {text({0, 0, 30, 6}, QStringLiteral("Group")), field({30, 0, 30, 6}, QStringLiteral("GROUP"))}),
                                      band(40, {text({0, 0, 30, 6}, QStringLiteral("End of")), field({30, 0, 30, 6}, QStringLiteral("GROUP"))})));
  std::vector<FixtureRow> rows;
  addRows(rows, QStringLiteral("A"), 4);
  addRows(rows, QStringLiteral("B"), 1);
  const ReportDocument document = buildOnA4(layout, rows);
  ASSERT_EQ(document.pages.size(), 2u);
  // Page 1: group header at 30, four rows from 40 to 240; the footer would need 240 + 40 mm,
  // past the page footer at 277.
  const ReportPage& first = document.pages[0];
  EXPECT_EQ(at(first, 30), QStringLiteral("Group A"));
  EXPECT_EQ(at(first, 190), QStringLiteral("A4"));
  EXPECT_FALSE(first.texts().contains(QStringLiteral("End of")));
  const ReportPage& second = document.pages[1];
  // The footer sees its group's last row, and so does the header of the page it opened.
  EXPECT_EQ(at(second, 10), QStringLiteral("Header A4"));
  EXPECT_EQ(at(second, 30), QStringLiteral("End of A"));
  EXPECT_EQ(at(second, 70), QStringLiteral("Group B"));
  EXPECT_EQ(at(second, 80), QStringLiteral("B1"));
}

TEST(ReportBuilder, AHeaderThatFitsAloneWaitsForItsRowOnTheNextPage) {
  ReportLayout layout = tallRows();
  layout.groups.push_back(group(QStringLiteral("GROUP"), band(10, {field({0, 0, 30, 6}, QStringLiteral("GROUP"))})));
  std::vector<FixtureRow> rows;
  addRows(rows, QStringLiteral("A"), 4);  // 10 + 4 x 50 = 210 of 247 mm: 37 mm left
  addRows(rows, QStringLiteral("B"), 1);  // header and row need 60
  const ReportDocument document = buildOnA4(layout, rows);
  ASSERT_EQ(document.pages.size(), 2u);
  EXPECT_FALSE(document.pages[0].texts().contains(QStringLiteral("B")));
  EXPECT_EQ(at(document.pages[1], 30), QStringLiteral("B"));
  EXPECT_EQ(at(document.pages[1], 40), QStringLiteral("B1"));
}

// A report with nested groups, group totals in the header, running sums at the foot of every
// page, rows counted per page and a closing count.
ReportLayout figuresLayout() {
  ReportLayout layout = a4Layout();
  layout.pageHeader = band(12, {text({0, 0, 80, 6}, QStringLiteral("Figures"))});
  GroupLayout group = report::group(QStringLiteral("GROUP"), {});
  group.header = band(8, {field({0, 0, 30, 6}, QStringLiteral("GROUP")),
                          figure({40, 0, 20, 6}, FigureFunction::Count, {}, QStringLiteral("@n_4")).overScope(FigureScope::Group).wholeScope(),
                          figure({60, 0, 30, 6}, FigureFunction::Sum, QStringLiteral("VALUE"), QStringLiteral("@n_10.2")).overScope(FigureScope::Group).wholeScope()});
  group.footer = band(8, {text({0, 0, 30, 6}, QStringLiteral("Average")),
                          figure({40, 0, 30, 6}, FigureFunction::Average, QStringLiteral("VALUE"), QStringLiteral("@n9.3")).overScope(FigureScope::Group),
                          figure({80, 0, 30, 6}, FigureFunction::Minimum, QStringLiteral("VALUE"), QStringLiteral("@n9.2")).overScope(FigureScope::Group),
                          figure({120, 0, 30, 6}, FigureFunction::Maximum, QStringLiteral("VALUE"), QStringLiteral("@n9.2")).overScope(FigureScope::Group)});
  layout.groups.push_back(group);
  layout.detail = band(6, {field({0, 0, 30, 5}, QStringLiteral("NAME")), field({40, 0, 30, 5}, QStringLiteral("VALUE"), QStringLiteral("@n9.2"))});
  layout.pageFooter = band(8, {text({0, 0, 30, 6}, QStringLiteral("So far")),
                               figure({40, 0, 30, 6}, FigureFunction::Sum, QStringLiteral("VALUE"), QStringLiteral("@n_10.2")),
                               figure({80, 0, 20, 6}, FigureFunction::Count, {}, QStringLiteral("@n_4")).overScope(FigureScope::Page)});
  layout.closing = band(10, {text({0, 0, 30, 6}, QStringLiteral("Rows")), figure({40, 0, 20, 6}, FigureFunction::Count, {}, QStringLiteral("@n_6"))});
  return layout;
}

// A group's average on a half of its printed places prints rounded up: nineteen values of 0.26 and
// one of 0.27 average 0.2605, printed 0.261 (a sum of their doubles gave 0.26049999999999984).
TEST(ReportBuilder, AnAverageOnAHalfIsWorkedOutOnTheDecimals) {
  std::vector<FixtureRow> rows;
  for (int i = 1; i <= 20; ++i) rows.push_back({QStringLiteral("A"), QStringLiteral("A%1").arg(i), i == 20 ? 0.27 : 0.26});
  const ReportDocument document = buildOnA4(figuresLayout(), rows);
  QStringList texts;
  for (const ReportPage& page : document.pages) texts << page.texts();
  EXPECT_TRUE(texts.contains(QStringLiteral("0.261"))) << texts.join(u'|').toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("0.260")));
}

TEST(ReportBuilder, FiguresOverGroupsPagesAndSoFar) {
  std::vector<FixtureRow> rows;
  addRows(rows, QStringLiteral("A"), 30, 1.5);
  addRows(rows, QStringLiteral("B"), 45, 0.25);
  addRows(rows, QStringLiteral("C"), 3, 10);
  const ReportDocument document = buildOnA4(figuresLayout(), rows);
  ASSERT_GE(document.pages.size(), 3u);

  // Worked out from the rows found on the pages, not from the engine's sums.
  double soFar = 0;
  std::vector<double> groupValues;
  QString currentGroup;
  std::map<QString, std::vector<double>> byGroup;
  for (const FixtureRow& row : rows) byGroup[row.group].push_back(row.value);
  const QRegularExpression detailName(QStringLiteral("^[ABC]\\d+$"));
  int page = 0;
  for (const ReportPage& p : document.pages) {
    ++page;
    int onPage = 0;
    for (const PlacedText* t : p.all<PlacedText>()) {
      if (!detailName.match(t->text).hasMatch()) continue;
      ++onPage;
      const QString line = p.lineAt(t->rect.top());
      soFar += line.section(u' ', 1, 1).toDouble();
    }
    const double footerTop = 297 - 10 - 8;
    EXPECT_EQ(p.lineAt(footerTop), QStringLiteral("So far %1 %2").arg(soFar, 0, 'f', 2).arg(onPage)) << "page " << page;
  }
  EXPECT_DOUBLE_EQ(soFar, 30 * 31 / 2 * 1.5 + 45 * 46 / 2 * 0.25 + 60);

  const QStringList all = [&] {
    QStringList texts;
    for (const ReportPage& p : document.pages) texts << p.texts();
    return texts;
  }();
  for (const auto& [group, values] : byGroup) {
    const double sum = std::accumulate(values.begin(), values.end(), 0.0);
    const int header = int(all.indexOf(group));
    ASSERT_GE(header, 0) << group.toStdString();
    // The header's figures are the whole group's, though printed before its rows.
    EXPECT_EQ(all[header + 1], QString::number(values.size())) << group.toStdString();
    EXPECT_EQ(all[header + 2], QString::number(sum, 'f', 2)) << group.toStdString();
    const int footer = int(all.indexOf(QStringLiteral("Average"), header));
    EXPECT_EQ(all[footer + 1], QString::number(sum / double(values.size()), 'f', 3));
    EXPECT_EQ(all[footer + 2], QString::number(*std::min_element(values.begin(), values.end()), 'f', 2));
    EXPECT_EQ(all[footer + 3], QString::number(*std::max_element(values.begin(), values.end()), 'f', 2));
  }
  EXPECT_EQ(all[all.indexOf(QStringLiteral("Rows")) + 1], QStringLiteral("78"));
}

TEST(ReportBuilder, NoBandCrossesThePageFooter) {
  std::vector<FixtureRow> rows;
  for (int g = 0; g < 12; ++g) addRows(rows, QStringLiteral("G%1").arg(g), 7 + g % 5);
  const ReportDocument document = buildOnA4(figuresLayout(), rows);
  const double footerTop = 297 - 10 - 8;
  for (const ReportPage& page : document.pages)
    for (const PlacedText* t : page.all<PlacedText>())
      if (t->rect.top() < footerTop - 0.01) {
        EXPECT_LE(t->rect.bottom(), footerTop + 0.01) << t->text.toStdString();
      }
}

TEST(ReportBuilder, WithoutRowsTheHeadersStandAlone) {
  const ReportDocument headed = buildOnA4(figuresLayout(), {});
  ASSERT_EQ(headed.pages.size(), 1u);
  EXPECT_EQ(headed.pages[0].texts(), QStringList{QStringLiteral("Figures")});

  ReportLayout rowsOnly = a4Layout();
  rowsOnly.detail = band(6, {field({0, 0, 30, 5}, QStringLiteral("NAME"))});
  EXPECT_TRUE(buildOnA4(rowsOnly, {}).empty());
}

TEST(ReportBuilder, VariablesAndMissingFieldsPrint) {
  ReportLayout layout = a4Layout();
  layout.variables.insert(QStringLiteral("LOC:STR1"), QStringLiteral("Date:12/03/2024"));
  layout.variables.insert(QStringLiteral("GLO:LOADUNITTEXT"), QStringLiteral("lb"));
  layout.pageHeader = band(10, {field({0, 0, 60, 6}, QStringLiteral("LOC:STR1"), QStringLiteral("@s50")),
                                field({60, 0, 20, 6}, QStringLiteral("NOT:THERE"), QStringLiteral("@n5.1"))});
  layout.detail = band(6, {field({0, 0, 20, 5}, QStringLiteral("VALUE"), QStringLiteral("@n-7.2")),
                           field({20, 0, 10, 5}, QStringLiteral("GLO:LOADUNITTEXT")),
                           checkBox({40, 0, 40, 5}, QStringLiteral("VALUE"), QStringLiteral("Feedback"))});
  const ReportDocument document = buildOnA4(layout, {{{}, QStringLiteral("a"), -12.5}, {{}, QStringLiteral("b"), 0}});
  ASSERT_EQ(document.pages.size(), 1u);
  const ReportPage& page = document.pages[0];
  EXPECT_EQ(page.lineAt(10), QStringLiteral("Date:12/03/2024"));  // a field nobody gives prints blank
  EXPECT_EQ(page.lineAt(20), QStringLiteral("-12.50 lb Feedback"));
  const auto checks = page.all<PlacedCheckBox>();
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_TRUE(checks[0]->checked);
  EXPECT_FALSE(checks[1]->checked);
}

TEST(ReportBuilder, TheLayoutsPaperWinsOverThePrintersButTheRestIsThePrinters) {
  ReportLayout layout;
  layout.page.orientation = QPageLayout::Landscape;
  const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
  const QPageLayout page = pageFor(layout, letter);
  EXPECT_EQ(page.pageSize().id(), QPageSize::Letter);
  EXPECT_EQ(page.orientation(), QPageLayout::Landscape);
}

}  // namespace
}  // namespace kinovar::report::testing
