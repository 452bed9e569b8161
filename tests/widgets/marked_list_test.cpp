/*
 * Checks MarkedList, which shows a vector of row structs in a QTableView as columns formatted by
 * picture strings and keeps each row's mark in a byte field of that struct. The fixture binds
 * three rows, adds three columns and shows the view. Tests then send synthetic mouse and key
 * events to the viewport or the view and read back marks from the rows, along with cell texts,
 * colours and column widths. The list reads the rows vector as it stands, so growth shows once
 * refresh is called. After kill, the list is detached from the view.
 */
#include "widgets/marked_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <gtest/gtest.h>

namespace kinovar {
namespace {

struct TestRow {
  int32_t testNo = 0;
  QString person;
  double load = 0;
  uint8_t mark = 0;
};

class MarkedListTest : public ::testing::Test {
 protected:
  MarkedListTest() {
    rows = {{3, "Ann", 40.5}, {7, "Bob", 60}, {9, "Cid", 80.25}};
    view.resize(400, 300);
    marks.init(&view, MarkedQueue::of(rows, &TestRow::mark), 3);
    // addColumn numbers columns from 1, and they appear at model column 0 onward. "@n5"
    // right-aligns the number in five places, so testNo 7 reads "    7".
    marks.addColumn(1, QStringLiteral("@n5"), MarkedList::fieldOf(rows, &TestRow::testNo), "Test");
    marks.addColumn(2, QStringLiteral("   "), MarkedList::fieldOf(rows, &TestRow::person));
    marks.addColumn(3, QStringLiteral("@n6.1"), MarkedList::fieldOf(rows, &TestRow::load));
    view.show();
  }

  // Reads the display text, so the picture's padding is part of the result.
  QString cell(int row, int column) const { return view.model()->index(row, column).data().toString(); }
  QColor background(int row) const {
    return view.model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
  }

  // Presses and releases at the centre of the row's second cell, in viewport coordinates, as a
  // real click arrives.
  void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint at = view.visualRect(view.model()->index(row, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(view.viewport(), &release);
  }

  // The event's button is always left. Only held changes, and it tells a drag, with the button
  // down, from a plain move.
  void mouse(QEvent::Type type, int row, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint at = view.visualRect(view.model()->index(row, 1)).center();
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(view.viewport(), &event);
  }

  void key(Qt::Key k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
  }

  // Marks are taken from the rows' own mark bytes, not from the view: this returns the indices of
  // rows whose byte is non-zero.
  std::vector<int> marked() const {
    std::vector<int> m;
    for (size_t r = 0; r < rows.size(); ++r)
      if (rows[r].mark) m.push_back(int(r));
    return m;
  }

  std::vector<TestRow> rows;
  QTableView view;
  MarkedList marks;
};

TEST_F(MarkedListTest, CellsAreFormattedWithTheirPictures) {
  EXPECT_EQ(view.model()->columnCount(), 3);
  EXPECT_EQ(cell(1, 0), QStringLiteral("    7"));
  EXPECT_EQ(cell(1, 1), QStringLiteral("Bob"));  // a blank picture shows the text as @s20
  // 80.25 under "@n6.1" rounds to one decimal, giving "80.3", padded to six places.
  EXPECT_EQ(cell(2, 2), QStringLiteral("  80.3"));
  EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Test"));
}

// A 4-byte real reads as the decimal it was stored for, however the column hands it over: 0.1125
// is kept as 0.112499997, and its own binary value would show a thousandth low.
TEST_F(MarkedListTest, AFourByteRealShowsTheDecimalItWasStoredFor) {
  struct Timed {
    float time = 0;
    uint8_t mark = 0;
  };
  std::vector<Timed> times = {{0.1125f}, {0.0025f}, {-0.1125f}, {0.1135f}};
  QTableView timesView;
  MarkedList list;
  list.init(&timesView, MarkedQueue::of(times, &Timed::mark), 3);
  // The same float reaches the list three ways: through fieldOf, as a QVariant built from it, and
  // through QVariant::fromValue. Each must show the same text.
  list.addColumn(1, QStringLiteral("@n-7.3"), MarkedList::fieldOf(times, &Timed::time));
  list.addColumn(2, QStringLiteral("@n-7.3"), [&times](int row) { return QVariant(times[size_t(row)].time); });
  list.addColumn(3, QStringLiteral("@n-7.3"), [&times](int row) { return QVariant::fromValue(times[size_t(row)].time); });
  // 0.0025f shows as 0.003 and -0.1125f as -0.113, rounding on the decimal the float was stored
  // for.
  const char* expected[] = {"0.113", "0.003", "-0.113", "0.114"};
  for (int row = 0; row < int(times.size()); ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(timesView.model()->index(row, column).data().toString().trimmed(), QString::fromLatin1(expected[row]))
          << row << ' ' << column;
}

// A heading longer than the column ("Dimensione del bersaglio") widens it; a short one leaves it.
TEST_F(MarkedListTest, AColumnIsAtLeastAsWideAsItsHeading) {
  const int before = view.columnWidth(1);
  marks.addColumn(3, QStringLiteral("@n4"), MarkedList::fieldOf(rows, &TestRow::load),
                  QStringLiteral("Distanza del bersaglio sulla piastra"));
  // The long heading raises the header's size hint for model column 2, and the column grows past
  // its former width.
  EXPECT_GE(view.columnWidth(2), view.horizontalHeader()->sectionSizeHint(2));
  EXPECT_GT(view.columnWidth(2), before);
  marks.addColumn(2, QStringLiteral("@s20"), MarkedList::fieldOf(rows, &TestRow::person), QStringLiteral("N"));
  // The one-letter heading does not widen model column 1, which stays at its earlier width.
  EXPECT_EQ(view.columnWidth(1), before);
}

// A column of figures is as wide as its heading or its widest value, no wider: five of them stand
// side by side in a jump list ("tf" stood past its edge).
TEST_F(MarkedListTest, AColumnOfFiguresIsAsWideAsItsHeadingOrWidestValue) {
  marks.addColumn(3, QStringLiteral("@n_5"), MarkedList::fieldOf(rows, &TestRow::load), QStringLiteral("tf"));
  // widest is the width of five digits. The column must be wider than that, for padding, yet
  // narrower than the header's default section.
  const int widest = view.fontMetrics().horizontalAdvance(QStringLiteral("00000"));
  EXPECT_GT(view.columnWidth(2), widest);
  EXPECT_LT(view.columnWidth(2), view.horizontalHeader()->defaultSectionSize());
}

TEST_F(MarkedListTest, MouseClicksMarkRowsAndColourThem) {
  int changes = 0;
  QObject::connect(&marks, &MarkedList::marksChanged, [&changes] { ++changes; });
  click(0);
  EXPECT_EQ(marked(), (std::vector<int>{0}));
  // Shift marks the range from row 0 to row 2, and Ctrl then unmarks only row 1. Each of the three
  // clicks emits marksChanged once.
  click(2, Qt::ShiftModifier);
  EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2}));
  click(1, Qt::ControlModifier);
  EXPECT_EQ(marked(), (std::vector<int>{0, 2}));
  EXPECT_EQ(changes, 3);
  // Marked rows are drawn with white text on (0,0,128); unmarked rows keep a white background.
  EXPECT_EQ(background(0), QColor(0, 0, 128));
  EXPECT_EQ(background(1), QColor(Qt::white));
  EXPECT_EQ(view.model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
  // The current row follows the last click, row 1, even though that click unmarked it.
  EXPECT_EQ(view.currentIndex().row(), 1);

  // Down moves the current row and keeps the marks, while Home clears every mark.
  key(Qt::Key_Down);
  EXPECT_EQ(marked(), (std::vector<int>{0, 2}));
  key(Qt::Key_Home);
  EXPECT_TRUE(marked().empty());
  marks.markAll();
  EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2}));
  marks.clearAll();
  EXPECT_TRUE(marked().empty());
}

TEST_F(MarkedListTest, ACtrlDoubleClickTogglesOnce) {
  click(0);
  // A double click arrives as press, release, double click, release.
  mouse(QEvent::MouseButtonPress, 2, Qt::LeftButton, Qt::ControlModifier);
  mouse(QEvent::MouseButtonRelease, 2, Qt::NoButton, Qt::ControlModifier);
  mouse(QEvent::MouseButtonDblClick, 2, Qt::LeftButton, Qt::ControlModifier);
  mouse(QEvent::MouseButtonRelease, 2, Qt::NoButton, Qt::ControlModifier);
  // Only the Ctrl press toggles row 2. The double-click event that follows adds no second toggle,
  // so rows 0 and 2 stay marked.
  EXPECT_EQ(marked(), (std::vector<int>{0, 2}));
}

TEST_F(MarkedListTest, DraggingFromAClickMovesItsMark) {
  mouse(QEvent::MouseButtonPress, 0, Qt::LeftButton);
  mouse(QEvent::MouseMove, 0, Qt::LeftButton);  // still on the pressed row: no drag yet
  EXPECT_EQ(marked(), (std::vector<int>{0}));
  // The first move onto another row with the button held carries the pressed row's mark to row 1.
  mouse(QEvent::MouseMove, 1, Qt::LeftButton);
  EXPECT_EQ(marked(), (std::vector<int>{1}));
  // A further move to row 2 moves only the current row; the mark stays on row 1.
  mouse(QEvent::MouseMove, 2, Qt::LeftButton);
  EXPECT_EQ(marked(), (std::vector<int>{1}));
  EXPECT_EQ(view.currentIndex().row(), 2);  // the highlight followed the mouse
  mouse(QEvent::MouseButtonRelease, 2, Qt::NoButton);
  mouse(QEvent::MouseMove, 0, Qt::NoButton);  // moving without the button marks nothing
  EXPECT_EQ(marked(), (std::vector<int>{1}));
}

TEST_F(MarkedListTest, AGrownQueueIsShownAfterRefresh) {
  rows.push_back({12, "Dan", 1});
  EXPECT_EQ(view.model()->rowCount(), 3);
  marks.refresh();
  EXPECT_EQ(view.model()->rowCount(), 4);
  EXPECT_EQ(cell(3, 1), QStringLiteral("Dan"));
  // A shrunk queue is never read past its end, even before the refresh.
  rows.clear();
  // Until refresh, the model still counts four rows, yet row 3's data comes back invalid rather
  // than being read from the empty vector.
  EXPECT_FALSE(view.model()->index(3, 1).data().isValid());
  marks.refresh();
  EXPECT_EQ(view.model()->rowCount(), 0);
}

TEST_F(MarkedListTest, KillLetsTheListGo) {
  const QPoint row0 = view.visualRect(view.model()->index(0, 1)).center();
  // After kill, rules() and the view's model are null.
  marks.kill();
  EXPECT_EQ(marks.rules(), nullptr);
  EXPECT_EQ(view.model(), nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, row0, view.viewport()->mapToGlobal(row0), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &press);  // no longer ours: nothing is marked
  EXPECT_TRUE(marked().empty());
}

TEST(MarkedListLifetime, TheViewMayGoFirst) {
  std::vector<TestRow> rows(2);
  MarkedList marks;
  {
    QTableView view;
    marks.init(&view, MarkedQueue::of(rows, &TestRow::mark), 1);
  }
  // The view is gone before markAll and kill. They act on the list alone, and getting through them
  // is the whole check.
  marks.markAll();
  marks.kill();
  SUCCEED();
}

}  // namespace
}  // namespace kinovar
