// Pagination beyond a band at a time: groups that start pages, repeat their headers or keep
// together, bands printed only when a condition holds, page-number patterns, figures over no
// rows, and the layout check.
#include <QRegularExpression>

#include "report/report_builder.h"
#include "report_fixture.h"

namespace kinovar::report::testing {
namespace {


bool onPage(const ReportPage& page, const QString& text) { return page.texts().contains(text); }

// Page header 20, group header 10, detail 50, page footer 10 on A4 with 10 mm margins: a body of
// 247 mm from 30 to 277, room for a group header and four rows.
ReportLayout groupedTallRows(GroupLayout group) {
  ReportLayout layout = a4Layout();
  layout.pageHeader = band(20, {text({0, 0, 100, 8}, QStringLiteral("Header"))});
  layout.groups.push_back(std::move(group));
  layout.detail = band(50, {field({0, 0, 60, 8}, QStringLiteral("NAME"))});
  layout.pageFooter = band(10, {pageNumber({0, 0, 60, 8}, QStringLiteral("Page %1"))});
  return layout;
}

Band groupHeader() {
  return band(10, {text({0, 0, 30, 6}, QStringLiteral("Group")), field({30, 0, 30, 6}, QStringLiteral("GROUP")),
                   figure({60, 0, 30, 6}, FigureFunction::Count, {}, QStringLiteral("@n_4")).overScope(FigureScope::Group).wholeScope()});
}

TEST(ReportPagination, AGroupOfItsOwnPageStartsOneUnlessThePageIsStillEmpty) {
  std::vector<FixtureRow> rows;
  addRows(rows, QStringLiteral("A"), 2);
  addRows(rows, QStringLiteral("B"), 1);
  const ReportDocument document = buildOnA4(groupedTallRows(group(QStringLiteral("GROUP"), groupHeader()).startingPages()), rows);
  ASSERT_EQ(document.pages.size(), 2u);
  EXPECT_EQ(document.pages[0].lineAt(30), QStringLiteral("Group A 2"));
  EXPECT_EQ(document.pages[1].lineAt(30), QStringLiteral("Group B 1"));
  EXPECT_EQ(document.pages[1].lineAt(40), QStringLiteral("B1"));
}

TEST(ReportPagination, ARepeatedHeaderOpensEveryPageTheGroupGoesOnTo) {
  std::vector<FixtureRow> rows;
  addRows(rows, QStringLiteral("A"), 9);  // four rows a page: pages of A1-A4, A5-A8, A9
  addRows(rows, QStringLiteral("B"), 1);
  struct Case {
    bool repeat;
    QString secondPageAt30, secondPageAt40;
  };
  for (const Case& c : {Case{false, QStringLiteral("A5"), {}}, Case{true, QStringLiteral("Group A 9"), QStringLiteral("A5")}}) {
    GroupLayout grouped = group(QStringLiteral("GROUP"), groupHeader());
    grouped.repeatHeader = c.repeat;
    const ReportDocument document = buildOnA4(groupedTallRows(grouped), rows);
    ASSERT_GE(document.pages.size(), 3u);
    const ReportPage& second = document.pages[1];
    // The repeated header's figure is still the whole group's: it does not start over.
    EXPECT_EQ(second.lineAt(30), c.secondPageAt30) << c.repeat;
    if (c.repeat) {
      EXPECT_EQ(second.lineAt(40), c.secondPageAt40);
    }
    // Group B opens with its own header, not a repetition of A's.
    const ReportPage& last = document.pages.back();
    EXPECT_TRUE(onPage(last, QStringLiteral("B"))) << c.repeat;
    EXPECT_EQ(last.texts().count(QStringLiteral("Group")), c.repeat ? 2 : 1) << c.repeat;
  }
}

TEST(ReportPagination, AGroupKeptTogetherMovesWholeWhenItFitsOnAPage) {
  struct Case {
    const char* what;
    int bRows;
    bool keep;
    bool bStartsOnFirstPage;
  };
  // Group A takes 160 mm of 247: group B of two rows (110 mm) fits only on a page of its own;
  // one of six rows (310 mm) fits on none, and keeps with its first row alone.
  for (const Case& c : {Case{"loose", 2, false, true}, Case{"kept", 2, true, false}, Case{"too tall to keep", 6, true, true}}) {
    std::vector<FixtureRow> rows;
    addRows(rows, QStringLiteral("A"), 3);
    addRows(rows, QStringLiteral("B"), c.bRows);
    GroupLayout grouped = group(QStringLiteral("GROUP"), groupHeader());
    grouped.keepTogether = c.keep;
    const ReportDocument document = buildOnA4(groupedTallRows(grouped), rows);
    EXPECT_EQ(onPage(document.pages[0], QStringLiteral("B1")), c.bStartsOnFirstPage) << c.what;
    if (!c.bStartsOnFirstPage) {
      EXPECT_EQ(document.pages[1].lineAt(30), QStringLiteral("Group B 2")) << c.what;
      EXPECT_TRUE(onPage(document.pages[1], QStringLiteral("B2"))) << c.what;
    }
    const QRegularExpression rowName(QStringLiteral("^[AB]\\d+$"));
    int laid = 0;
    for (const ReportPage& page : document.pages)
      for (const QString& text : page.texts()) laid += rowName.match(text).hasMatch() ? 1 : 0;
    EXPECT_EQ(laid, 3 + c.bRows) << c.what;  // every row once, none lost to the look ahead
  }
}

TEST(ReportPagination, ABandPrintsOnlyWhenItsConditionHolds) {
  ReportLayout layout = a4Layout();
  layout.variables.insert(QStringLiteral("LOC:SHOWHEADER"), 0);
  layout.pageHeader = band(20, {text({0, 0, 60, 6}, QStringLiteral("Hidden header"))}).onlyWhen(QStringLiteral("LOC:SHOWHEADER"));
  layout.detail = band(6, {field({0, 0, 30, 5}, QStringLiteral("NAME"))}).onlyWhen(QStringLiteral("VALUE"));
  GroupLayout grouped = group(QStringLiteral("GROUP"), {}, band(6, {text({0, 0, 30, 5}, QStringLiteral("Big group"))}));
  grouped.footer.onlyWhen(QStringLiteral("VALUE"), [](const QVariant& last) { return last.toDouble() >= 3; });
  layout.groups.push_back(grouped);
  layout.closing = band(6, {figure({0, 0, 30, 5}, FigureFunction::Count, {}, QStringLiteral("@n_4"))});
  // Values 0 hide their rows; group A ends on 3, group B on 1.
  const ReportDocument document = buildOnA4(layout, {{QStringLiteral("A"), QStringLiteral("a1"), 1},
                                                 {QStringLiteral("A"), QStringLiteral("a2"), 0},
                                                 {QStringLiteral("A"), QStringLiteral("a3"), 3},
                                                 {QStringLiteral("B"), QStringLiteral("b1"), 1}});
  ASSERT_EQ(document.pages.size(), 1u);
  const ReportPage& page = document.pages[0];
  // A band that does not print takes no room: the rows start at the top margin.
  EXPECT_EQ(page.lineAt(10), QStringLiteral("a1"));
  EXPECT_EQ(page.lineAt(16), QStringLiteral("a3"));
  EXPECT_EQ(page.lineAt(22), QStringLiteral("Big group"));
  EXPECT_EQ(page.lineAt(28), QStringLiteral("b1"));
  // The rows a condition hides still count.
  EXPECT_EQ(page.lineAt(34), QStringLiteral("4"));
  EXPECT_FALSE(onPage(page, QStringLiteral("Hidden header")));
}

TEST(ReportPagination, APageNumberPatternReplacesOnlyItsPlaceholders) {
  const std::vector<std::pair<QString, QString>> cases{{QStringLiteral("Page %1 of %2"), QStringLiteral("Page 2 of 2")},
                                                       {QStringLiteral("%2 pages"), QStringLiteral("2 pages")},
                                                       {QStringLiteral("%1"), QStringLiteral("2")},
                                                       {QStringLiteral("Printed by Kinovar"), QStringLiteral("Printed by Kinovar")}};
  for (const auto& [pattern, second] : cases) {
    ReportLayout layout = a4Layout();
    layout.pageHeader = band(10, {pageNumber({0, 0, 80, 6}, pattern)});
    layout.detail = band(200, {field({0, 0, 40, 5}, QStringLiteral("NAME"))});
    std::vector<FixtureRow> rows;
    addRows(rows, QStringLiteral("r"), 2);
    const ReportDocument document = buildOnA4(layout, rows);
    ASSERT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(document.pages[1].lineAt(10), second) << pattern.toStdString();
  }
}

TEST(ReportPagination, TheLeastAndGreatestOfNoRowsPrintBlank) {
  ReportLayout layout = a4Layout();
  const auto over = [](FigureFunction function) {
    return figure({0, 0, 20, 5}, function, QStringLiteral("VALUE"), QStringLiteral("@n-6.1")).overScope(FigureScope::Page);
  };
  // The page header sees the page before any of its rows.
  layout.pageHeader = band(10, {text({0, 0, 20, 5}, QStringLiteral("Before")), over(FigureFunction::Count),
                                over(FigureFunction::Sum), over(FigureFunction::Minimum), over(FigureFunction::Maximum)});
  for (std::size_t i = 1; i < layout.pageHeader.items.size(); ++i) layout.pageHeader.items[i].rect.moveLeft(30.0 * double(i));
  layout.pageHeader.items[1].picture = QStringLiteral("@n_4");
  layout.detail = band(6, {field({0, 0, 30, 5}, QStringLiteral("NAME"))});
  layout.pageFooter = band(10, {text({0, 0, 20, 5}, QStringLiteral("After")), over(FigureFunction::Minimum), over(FigureFunction::Maximum)});
  for (std::size_t i = 1; i < layout.pageFooter.items.size(); ++i) layout.pageFooter.items[i].rect.moveLeft(30.0 * double(i));
  const ReportDocument document = buildOnA4(layout, {{{}, QStringLiteral("a"), 2.5}, {{}, QStringLiteral("b"), -1}});
  ASSERT_EQ(document.pages.size(), 1u);
  EXPECT_EQ(document.pages[0].lineAt(10), QStringLiteral("Before 0 0.0"));
  EXPECT_EQ(document.pages[0].lineAt(297 - 10 - 10), QStringLiteral("After -1.0 2.5"));
}

TEST(ReportPagination, TheLayoutCheckNamesWhatCannotPrint) {
  ReportLayout layout = a4Layout();
  layout.detail = band(6, {field({0, 0, 30, 5}, QStringLiteral("NAME"))});
  EXPECT_TRUE(layoutProblems(layout).isEmpty());

  const auto groupFigure = [](int level) {
    return figure({0, 0, 30, 5}, FigureFunction::Sum, QStringLiteral("VALUE"), {}).overScope(FigureScope::Group, level);
  };
  ReportLayout faulty = layout;
  faulty.closing = band(6, {groupFigure(0)});  // no groups at all
  faulty.pageFooter = band(6, {chart({0, 0, 30, 5}, {}, ChartMaker())});
  faulty.pageHeader = band(6, {}).onlyWhen({});
  const QStringList problems = layoutProblems(faulty);
  ASSERT_EQ(problems.size(), 3) << problems.join(u'\n').toStdString();
  EXPECT_TRUE(problems[0].startsWith(QStringLiteral("page header:"))) << problems[0].toStdString();
  EXPECT_TRUE(problems[1].contains(QStringLiteral("page footer: a chart item without a chart")));
  EXPECT_TRUE(problems[2].contains(QStringLiteral("closing band: a figure of VALUE over group level 0, but the layout has 0 group(s)")));

  ReportLayout grouped = layout;
  grouped.groups.push_back(group(QStringLiteral("GROUP"), band(6, {groupFigure(0)}), band(6, {groupFigure(1)})));
  EXPECT_EQ(layoutProblems(grouped),
            QStringList{QStringLiteral("group 0 footer: a figure of VALUE over group level 1, but the layout has 1 group(s)")});
}

}  // namespace
}  // namespace kinovar::report::testing
