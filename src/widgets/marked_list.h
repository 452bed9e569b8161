// A multi-column list over a window's queue whose rows carry a mark byte; the user marks rows with
// a click, Shift+click and Ctrl+click (MarkingRules) and marked rows show white on navy. The list
// never copies the rows: each cell is read from the queue when it is drawn.
//
//   MarkedList marks;                                   // a member of the window
//   marks.init(ui.LISTTESTS, MarkedQueue::of(tests_, &TestRow::mark), 3);
//   marks.addColumn(1, u"@d6"_s, MarkedList::fieldOf(tests_, &TestRow::date), tr("Date"));
//   ...                                                 // refill tests_, then:
//   marks.refresh();
//   for (const TestRow& t : tests_) if (t.mark == 1) ...
//
// The list takes the view's mouse and key events itself; the window's "Mark all" and "Clear Marks"
// buttons call markAll() and clearAll().
#pragma once
#include "widgets/marking_rules.h"

#include <QAbstractItemView>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QAbstractItemDelegate;

namespace kinovar {

class MarkedListModel;

class MarkedList : public QObject {
  Q_OBJECT
 public:
  // Normal rows black on white, marked rows white on navy; the list's highlight bar takes the
  // colours of the row it stands on, so only the marks show.
  static constexpr uint32_t kNormalText = 0x000000;
  static constexpr uint32_t kNormalBackground = 0xFFFFFF;
  static constexpr uint32_t kMarkedText = 0xFFFFFF;
  static constexpr uint32_t kMarkedBackground = 0x000080;  // navy, as RGB

  explicit MarkedList(QObject* parent = nullptr);
  ~MarkedList() override;

  // Serves `list` from `queue` with `columns` columns and takes its mouse and key events.
  void init(QAbstractItemView* list, MarkedQueue queue, int columns);
  // Shows `field` in column `column` (1-based) with a display picture ("@s20" when blank) and an
  // optional heading; a table's column is made at least as wide as its heading.
  void addColumn(int column, const QString& picture, std::function<QVariant(int row)> field,
                 const QString& title = {});
  // Colours of its own for an unmarked cell (row 0-based, column 1-based); none: the normal ones.
  struct CellColours {
    QColor text;
    QColor background;
  };
  using CellColouring = std::function<std::optional<CellColours>(int row, int column)>;
  void setCellColours(CellColouring colours);
  // Redraws the list when the queue changed since the last time it was asked.
  void refresh();
  void clearAll();
  void markAll();
  // Lets the list go: the view keeps no model of ours.
  void kill();

  const MarkingRules* rules() const { return rules_.get(); }
  QAbstractItemView* list() const { return list_; }

  // A queue field as a column reads it: numbers and texts as they are stored.
  template <class Rows, class Row, class T>
  static std::function<QVariant(int)> fieldOf(Rows& rows, T Row::*field) {
    return [&rows, field](int row) { return QVariant::fromValue(rows[size_t(row)].*field); };
  }

 signals:
  // The user changed the marks (a click or Home/End).
  void marksChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void redraw();

  QPointer<QAbstractItemView> list_;  // the window may destroy the view first
  std::unique_ptr<MarkingRules> rules_;
  MarkedListModel* model_ = nullptr;
  QAbstractItemDelegate* delegate_ = nullptr;
  int pressedRow_ = -1;  // the row of the last left button press, -1 outside the rows
};

}  // namespace kinovar
