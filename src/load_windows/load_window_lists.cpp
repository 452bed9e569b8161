/*
 * Builds the marked-list views over the load test's trial lists. Each builder first puts a grouped
 * header on the table, then binds a MarkedList to the view through a queue whose marks live in
 * each row's `mark` field, and then adds one column per row field with a format and a title.
 * Columns are numbered from 1 by a running counter, so their order on screen is the order of the
 * addColumn calls. The queue's change callback holds the trial list by reference, so the list must
 * outlive the returned MarkedList.
 */
#include "load_windows/load_window_lists.h"

#include <QTableView>

#include "translation/tp_str.h"
#include "widgets/grouped_header.h"
#include "widgets/marked_list.h"

namespace kinovar::load_windows {
namespace {

using load_test::EnduranceRow;
using load_test::LiftRow;
using trials::TrialList;

template <class Row>
MarkedQueue queueOf(trials::TrialList<Row>& list) {
  // Marks are read and written through Row::mark of the rows the list offers for marking, so a
  // mark travels with its row.
  MarkedQueue queue = MarkedQueue::of(list.rowsForMarking(), &Row::mark);
  // The list is captured by reference, so each call reports the list's change count at that moment
  // rather than at construction.
  queue.changes = [&list] { return list.changes(); };
  return queue;
}

// T is deduced from the member pointer, so one template serves every field type, e.g.
// &LiftRow::load or &EnduranceRow::repNo.
template <class Row, class T>
std::function<QVariant(int)> column(trials::TrialList<Row>& list, T Row::*field) {
  return MarkedList::fieldOf(list.rowsForMarking(), field);
}

// The concentric columns from `first` on, the two eccentric ones after them.
void showGroups(QTableView* view, std::vector<GroupedHeader::Group> groups, int concentric) {
  // With concentric = 3, the Concentric group spans columns 3 to 9 and the Eccentric group spans
  // 10 and 11. The seven concentric fields and two eccentric fields below must keep this count.
  groups.push_back({translated("Concentric"), concentric, 7});
  groups.push_back({translated("Eccentric"), concentric + 7, 2});
  // The header is parented to the view, so it goes away with the view.
  view->setHorizontalHeader(new GroupedHeader(std::move(groups), view));
}

}  // namespace

std::unique_ptr<MarkedList> liftListView(QTableView* view, trials::TrialList<LiftRow>& list) {
  // General spans trial, load and side. That gives 3 + 7 + 2 = 12 columns, the count passed to
  // init below.
  showGroups(view, {{translated("General"), 0, 3}}, 3);
  auto marks = std::make_unique<MarkedList>();
  // 12 must stay equal to the number of addColumn calls that follow.
  marks->init(view, queueOf(list), 12);
  int c = 0;
  marks->addColumn(++c, QStringLiteral("@n3"), column(list, &LiftRow::trialNo), translated("Trial"));
  marks->addColumn(++c, QStringLiteral("@n7.1"), column(list, &LiftRow::load), translated("Load"));
  marks->addColumn(++c, QStringLiteral("@s10"), column(list, &LiftRow::side), translated("Side"));
  marks->addColumn(++c, QStringLiteral("@n7.1"), column(list, &LiftRow::avgPower), QStringLiteral("AP[W]"));
  marks->addColumn(++c, QStringLiteral("@n7.1"), column(list, &LiftRow::avgForce), QStringLiteral("AF[N]"));
  marks->addColumn(++c, QStringLiteral("@n6.2"), column(list, &LiftRow::avgVelocity), QStringLiteral("AV[m/s]"));
  marks->addColumn(++c, QStringLiteral("@n6.1"), column(list, &LiftRow::displacement), QStringLiteral("D[cm]"));
  marks->addColumn(++c, QStringLiteral("@n6.2"), column(list, &LiftRow::peakVelocity), QStringLiteral("pV[m/s]"));
  marks->addColumn(++c, QStringLiteral("@n6.2"), column(list, &LiftRow::timeToPeak), QStringLiteral("tpV[s]"));
  marks->addColumn(++c, QStringLiteral("@n6.2"), column(list, &LiftRow::timeCon), QStringLiteral("t[s]"));
  // The two eccentric columns reuse the titles D[cm] and t[s]. Only the group heading above them
  // tells them apart from the concentric ones.
  marks->addColumn(++c, QStringLiteral("@n-7.1"), column(list, &LiftRow::displEcc), QStringLiteral("D[cm]"));
  marks->addColumn(++c, QStringLiteral("@n6.2"), column(list, &LiftRow::timeEcc), QStringLiteral("t[s]"));
  return marks;
}

std::unique_ptr<MarkedList> enduranceListView(QTableView* view, trials::TrialList<EnduranceRow>& list) {
  // No General group here, so time and rep, the first two columns, sit under no heading. That
  // gives 2 + 7 + 2 = 11 columns, matching init.
  showGroups(view, {}, 2);
  auto marks = std::make_unique<MarkedList>();
  marks->init(view, queueOf(list), 11);
  int c = 0;
  marks->addColumn(++c, QStringLiteral("@n7.2"), column(list, &EnduranceRow::time), translated("Time[s]"));
  marks->addColumn(++c, QStringLiteral("@n3"), column(list, &EnduranceRow::repNo), translated("Rep"));
  marks->addColumn(++c, QStringLiteral("@n7.1"), column(list, &EnduranceRow::avgPower), QStringLiteral("AP[W]"));
  marks->addColumn(++c, QStringLiteral("@n7.1"), column(list, &EnduranceRow::avgForce), QStringLiteral("AF[N]"));
  marks->addColumn(++c, QStringLiteral("@n6.2"), column(list, &EnduranceRow::avgVelocity), QStringLiteral("AV[m/s]"));
  marks->addColumn(++c, QStringLiteral("@n6.1"), column(list, &EnduranceRow::displacement), QStringLiteral("D[cm]"));
  marks->addColumn(++c, QStringLiteral("@n6.2"), column(list, &EnduranceRow::peakVelocity), QStringLiteral("pV[m/s]"));
  marks->addColumn(++c, QStringLiteral("@n6.2"), column(list, &EnduranceRow::timeToPeak), QStringLiteral("tpV[s]"));
  marks->addColumn(++c, QStringLiteral("@n6.2"), column(list, &EnduranceRow::timeCon), QStringLiteral("t[s]"));
  marks->addColumn(++c, QStringLiteral("@n-7.1"), column(list, &EnduranceRow::displEcc), QStringLiteral("D[cm]"));
  marks->addColumn(++c, QStringLiteral("@n6.2"), column(list, &EnduranceRow::timeEcc), QStringLiteral("t[s]"));
  return marks;
}

}  // namespace kinovar::load_windows
