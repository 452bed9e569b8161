#include "jump_windows/jump_window_lists.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "translation/tp_str.h"
#include "widgets/marked_list.h"

namespace kinovar::jump_windows {
namespace {

using namespace jump_test;

// Heights, drop heights and loads with one decimal, times in s and powers with two, milliseconds
// whole.
const QString kNumber = QStringLiteral("@n3");
const QString kHeight = QStringLiteral("@n6.1");
const QString kMillis = QStringLiteral("@n_5");  // a flight of 1197 ms is "1197", not "1,197"
const QString kSeconds = QStringLiteral("@n7.2");
const QString kSignedSeconds = QStringLiteral("@n-7.2");  // rebound jump 0 is timed before the start
const QString kPower = QStringLiteral("@n7.2");
// The side's whole name in every language ("Entrambi", "Les deux"); the row's five-character
// text is what is parked, its code says which side.
const QString kSide = QStringLiteral("@s10");

// Adds the columns of one list in order.
template <class Row>
class Columns {
 public:
  Columns(QAbstractItemView* view, trials::TrialList<Row>& list, int count)
      : view_(view), list_(list), marks_(std::make_unique<MarkedList>()) {
    MarkedQueue queue = MarkedQueue::of(list.rowsForMarking(), &Row::mark);
    queue.changes = [&list] { return list.changes(); };
    marks_->init(view, std::move(queue), count);
  }
  template <class T>
  Columns& add(const QString& picture, T Row::*field, const char* title) {
    marks_->addColumn(++column_, picture, MarkedList::fieldOf(list_.rowsForMarking(), field),
                      translated(title));
    return *this;
  }
  // The side named in the language in use, from the row's side code.
  Columns& addSide(const JumpTest& test) {
    auto& rows = list_.rowsForMarking();
    marks_->addColumn(++column_, kSide,
                      [&rows, &test](int row) { return QVariant(test.sideName(rows[size_t(row)].sideCode)); },
                      translated("Side"));
    return *this;
  }
  // The list asks for the room of all its columns, so the window shows them side by side (the drop
  // jump's seven stood past the list's edge on a screen of 1024 pixels, where the window had room).
  std::unique_ptr<MarkedList> done() {
    if (auto* table = qobject_cast<QTableView*>(view_))
      table->setMinimumWidth(table->horizontalHeader()->length() + 2 * table->frameWidth() +
                             table->verticalScrollBar()->sizeHint().width());
    return std::move(marks_);
  }

 private:
  QAbstractItemView* view_;
  trials::TrialList<Row>& list_;
  std::unique_ptr<MarkedList> marks_;
  int column_ = 0;
};

std::unique_ptr<MarkedList> singleJumps(QAbstractItemView* view, trials::TrialList<SingleJumpRow>& list,
                                        const JumpTest& test) {
  return Columns(view, list, 4)
      .add(kNumber, &SingleJumpRow::trialNo, "Jump")
      .add(kHeight, &SingleJumpRow::hcg, "hcg[cm]")
      .add(kMillis, &SingleJumpRow::tf, "tf[ms]")
      .addSide(test)
      .done();
}

}  // namespace

std::unique_ptr<MarkedList> jumpListView(QAbstractItemView* view, JumpTest& test, JumpType type) {
  JumpLists& lists = test.lists;
  switch (type) {
    case JumpType::SquatJump: return singleJumps(view, lists.sj, test);
    case JumpType::CounterMovementJump: return singleJumps(view, lists.cmj, test);
    case JumpType::ArmSwingJump: return singleJumps(view, lists.cmjas, test);
    case JumpType::DropJump:
      return Columns(view, lists.dj, 7)
          .add(kNumber, &DropJumpRow::trialNo, "Jump")
          .add(kHeight, &DropJumpRow::dropHeight, "DH[cm]")
          .add(kHeight, &DropJumpRow::hcg, "hcg[cm]")
          .add(kMillis, &DropJumpRow::tc, "tc[ms]")
          .add(kMillis, &DropJumpRow::tf, "tf[ms]")
          .add(kPower, &DropJumpRow::power, "AP[W/kg]")
          .addSide(test)
          .done();
    case JumpType::ReboundJump:
      return Columns(view, lists.rj, 6)
          .add(kNumber, &ReboundRow::jumpNo, "Jump")
          .add(kSignedSeconds, &ReboundRow::time, "Time[s]")
          .add(kHeight, &ReboundRow::hcg, "hcg[cm]")
          .add(kMillis, &ReboundRow::tc, "tc[ms]")
          .add(kMillis, &ReboundRow::tf, "tf[ms]")
          .add(kPower, &ReboundRow::power, "AP[W/kg]")
          .done();
    case JumpType::LoadJump:
      return Columns(view, lists.lj, 4)
          .add(kNumber, &LoadJumpRow::jumpNo, "Jump")
          .add(kHeight, &LoadJumpRow::load, "Load[kg]")
          .add(kHeight, &LoadJumpRow::hcg, "hcg[cm]")
          .add(kMillis, &LoadJumpRow::tf, "tf[ms]")
          .done();
    case JumpType::Series:
    case JumpType::None:
      break;
  }
  return Columns(view, lists.series, 5)
      .add(kNumber, &SeriesRow::jumpNo, "Jump")
      .add(kSeconds, &SeriesRow::time, "Time[s]")
      .add(kHeight, &SeriesRow::hcg, "hcg[cm]")
      .add(kMillis, &SeriesRow::tc, "tc[ms]")
      .add(kMillis, &SeriesRow::tf, "tf[ms]")
      .done();
}

}  // namespace kinovar::jump_windows
