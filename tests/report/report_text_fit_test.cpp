// Texts that fit their boxes: a wrapped memo grows its band (and goes on over the next pages when
// it is taller than one), a fixed band cuts it with an ellipsis, and a one-line text wider than
// its box is cut the same way. Nothing is drawn over the band below.
#include "report/report_builder.h"
#include "report/text_fit.h"
#include "report_fixture.h"

namespace kinovar::report::testing {
namespace {

constexpr double kMemoLeft = 10 + 40;  // the page margin and the memo's place in its band

const QString kMemo = QStringLiteral(
    "The athlete reported a stiff left calf after the second series; the drop jumps were stopped "
    "and the coach asked for a repeat of the whole test next week, with a longer warm-up.");

ReportDocument build(const ReportLayout& layout, std::vector<std::pair<QString, QString>> rows) {
  auto shared = std::make_shared<std::vector<std::pair<QString, QString>>>(std::move(rows));
  CallbackRows source([shared, n = std::size_t(0)](RowWriter& row) mutable {
    if (n == shared->size()) return false;
    row.set(QStringLiteral("NAME"), (*shared)[n].first);
    row.set(QStringLiteral("MEMO"), (*shared)[n].second);
    ++n;
    return true;
  });
  return buildOnA4(layout, source);
}

// A detail of 8 mm: the name, and the memo wrapped in a box 60 mm wide and `memoHeight` high.
ReportLayout memoLayout(double memoHeight = 5) {
  ReportLayout layout = a4Layout();
  layout.detail = band(8, {field({0, 0, 30, 5}, QStringLiteral("NAME")), field({40, 0, 60, memoHeight}, QStringLiteral("MEMO")).wrapped()});
  return layout;
}

std::vector<const PlacedText*> memoLines(const ReportPage& page) {
  std::vector<const PlacedText*> lines;
  for (const PlacedText* t : page.all<PlacedText>())
    if (std::abs(t->rect.left() - kMemoLeft) < 0.01 && !t->text.isEmpty()) lines.push_back(t);
  return lines;
}

const PlacedText* textOf(const ReportPage& page, const QString& text) {
  for (const PlacedText* t : page.all<PlacedText>())
    if (t->text == text) return t;
  return nullptr;
}

TEST(ReportTextFit, AWrappedMemoGrowsItsBandAndTheNextRowFollowsBelow) {
  const ReportLayout layout = memoLayout();
  const ReportDocument document = build(layout, {{QStringLiteral("a"), kMemo}, {QStringLiteral("b"), QStringLiteral("short")}});
  ASSERT_EQ(document.pages.size(), 1u);
  const ReportPage& page = document.pages[0];
  std::vector<const PlacedText*> lines = memoLines(page);
  ASSERT_GE(lines.size(), 4u);  // the memo of row a, then row b's single line
  TextFit fit;
  const double lineHeight = fit.lineHeight(layout.font);
  QStringList words;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_NEAR(lines[i]->rect.top(), 10 + double(i) * lineHeight, 1e-6);
    EXPECT_EQ(fit.elided(lines[i]->text, layout.font, 60), lines[i]->text) << "wider than its box: " << lines[i]->text.toStdString();
    words << lines[i]->text;
  }
  EXPECT_EQ(words.join(u' '), kMemo);
  // The band grew by what the lines need beyond the 5 mm box, and row b stands below it.
  const double rowA = 10 + 8 + (double(lines.size() - 1) * lineHeight - 5);
  EXPECT_NEAR(textOf(page, QStringLiteral("b"))->rect.top(), rowA, 1e-6);
  EXPECT_LE(lines[lines.size() - 2]->rect.bottom(), rowA + 1e-6);
  EXPECT_EQ(lines.back()->text, QStringLiteral("short"));
}

TEST(ReportTextFit, AFixedBandShowsTheLinesItsBoxHoldsAndAnEllipsis) {
  ReportLayout layout = memoLayout(9);
  layout.detail.height = 10;
  layout.detail.fixed();
  const ReportDocument document = build(layout, {{QStringLiteral("a"), kMemo}, {QStringLiteral("b"), QStringLiteral("short")}});
  const ReportPage& page = document.pages.at(0);
  const std::vector<const PlacedText*> lines = memoLines(page);
  TextFit fit;
  const auto holds = std::size_t(9 / fit.lineHeight(layout.font));
  ASSERT_GE(holds, 1u);
  ASSERT_EQ(lines.size(), holds + 1);
  EXPECT_TRUE(lines[holds - 1]->text.endsWith(QChar(0x2026))) << lines[holds - 1]->text.toStdString();
  EXPECT_LE(lines[holds - 1]->rect.bottom(), 10 + 9 + 1e-6);
  EXPECT_NEAR(textOf(page, QStringLiteral("b"))->rect.top(), 20, 1e-6);
}

TEST(ReportTextFit, AOneLineTextWiderThanItsBoxIsCutWithAnEllipsis) {
  ReportLayout layout = a4Layout();
  layout.detail = band(6, {field({0, 0, 20, 5}, QStringLiteral("NAME"))});
  const QString longName = QStringLiteral("Maximiliane Oberhollenzer-Wittgenstein");
  const ReportDocument document = build(layout, {{longName, {}}, {QStringLiteral("Al"), {}}});
  const QStringList texts = document.pages.at(0).texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].endsWith(QChar(0x2026))) << texts[0].toStdString();
  EXPECT_TRUE(longName.startsWith(texts[0].chopped(1)));
  TextFit fit;
  EXPECT_EQ(fit.elided(texts[0], layout.font, 20), texts[0]);
  EXPECT_EQ(texts[1], QStringLiteral("Al"));
}

// A label wider than its box (a translation longer than the English) is set smaller, down to 70 %
// of its size, before it is cut; one that fits keeps its size, and values are cut, never shrunk.
TEST(ReportTextFit, ALabelWiderThanItsBoxIsSetSmallerBeforeItIsCut) {
  struct Case {
    const char* label;
    double width;  // mm
    bool whole;
    bool smaller;
  };
  const Case cases[] = {
      {"Peak", 30, true, false},
      {"Wahre konzentrische Leistung", 40, true, true},
      {"Wahre konzentrische Leistung vergleichen mit dem ersten Test", 20, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ReportLayout layout = a4Layout();
    const QString label = QString::fromLatin1(c.label);
    layout.detail = band(6, {text({0, 0, c.width, 5}, label), field({c.width + 5, 0, 20, 5}, QStringLiteral("NAME"))});
    const ReportDocument document = build(layout, {{QStringLiteral("Maximiliane Oberhollenzer-Wittgenstein"), {}}});
    const auto placed = document.pages.at(0).all<PlacedText>();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->text == label, c.whole) << placed[0]->text.toStdString();
    if (!c.whole) {
      EXPECT_TRUE(placed[0]->text.endsWith(QChar(0x2026)));
    }
    EXPECT_EQ(placed[0]->font.pointSize < layout.font.pointSize, c.smaller);
    EXPECT_GE(placed[0]->font.pointSize, layout.font.pointSize * TextFit::kSmallestLabelShare);
    EXPECT_EQ(placed[1]->font.pointSize, layout.font.pointSize);
    EXPECT_TRUE(placed[1]->text.endsWith(QChar(0x2026)));
  }
}

TEST(ReportTextFit, AMemoTallerThanAPageGoesOnOverTheNextPages) {
  ReportLayout layout = memoLayout();
  layout.pageHeader = band(20, {text({0, 0, 60, 6}, QStringLiteral("Notes"))});
  layout.pageFooter = band(10, {pageNumber({0, 0, 60, 6}, QStringLiteral("Page %1 of %2"))});
  QStringList memo;
  for (int i = 1; i <= 150; ++i) memo << QStringLiteral("Note %1").arg(i);
  const ReportDocument document = build(layout, {{QStringLiteral("a"), memo.join(u'\n')}, {QStringLiteral("b"), QStringLiteral("short")}});
  ASSERT_GE(document.pages.size(), 2u);
  QStringList printed;
  double lastBottom = 0;
  for (std::size_t p = 0; p < document.pages.size(); ++p) {
    const ReportPage& page = document.pages[p];
    EXPECT_EQ(page.lineAt(10), QStringLiteral("Notes")) << p;
    EXPECT_EQ(page.lineAt(277), QStringLiteral("Page %1 of %2").arg(p + 1).arg(document.pages.size())) << p;
    for (const PlacedText* line : memoLines(page)) {
      // Every line within the body, between the page header and the page footer.
      EXPECT_GE(line->rect.top(), 30 - 1e-6) << line->text.toStdString();
      EXPECT_LE(line->rect.bottom(), 277 + 1e-6) << line->text.toStdString();
      printed << line->text;
      lastBottom = line->rect.bottom();
    }
  }
  ASSERT_EQ(printed.size(), 151);
  EXPECT_EQ(printed.mid(0, 150), memo);
  EXPECT_EQ(printed.back(), QStringLiteral("short"));
  const ReportPage& last = document.pages.back();
  EXPECT_GE(textOf(last, QStringLiteral("b"))->rect.top(), memoLines(last).at(memoLines(last).size() - 2)->rect.bottom() - 1e-6);
  (void)lastBottom;
}

}  // namespace
}  // namespace kinovar::report::testing
