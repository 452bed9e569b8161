/*
 * Runs the modal dialog that pairs the groups of an exchange file with the groups of the database.
 * ImportGroups clears the cross-reference queue, builds GroupLists, pairs groups by description,
 * and opens the window only while file groups remain. The three tables only display lists_. "="
 * and "Undo" change lists_ through exchange::makePair and undoPair, after which refresh() rebuilds
 * every table from lists_ and resets the buttons.
 */
#include "file_windows/import_groups.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "presenters/help_window.h"
#include "browse_form/window_controller.h"
#include "presenters/window_translator.h"

namespace kinovar::file_windows {

using namespace browse_form;

using exchange::GroupLists;
using exchange::GroupPair;
using exchange::GroupRow;

namespace {

// Each table is read-only, selects whole rows and allows at most one chosen row.
QTableWidget* list(const char* name, const QStringList& headers, QWidget* parent) {
  auto* table = new QTableWidget(0, int(headers.size()), parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setHorizontalHeaderLabels(headers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

// Clearing the selection and current item after a refill leaves no row chosen, so a stale index
// cannot point at a different group and the buttons stay disabled until the user chooses again.
void fill(QTableWidget* table, const std::vector<QStringList>& rows) {
  table->clearSelection();
  table->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
      table->setItem(r, c, new QTableWidgetItem(rows[size_t(r)][c]));
  table->setCurrentItem(nullptr);
}

std::vector<QStringList> rowsOf(const std::vector<GroupRow>& groups) {
  std::vector<QStringList> rows;
  for (const GroupRow& g : groups) rows.push_back({QString::number(g.number), g.description});
  return rows;
}

// Returns -1 when nothing is chosen; with single selection, the first selected row is the only
// one.
int chosenRow(const QTableWidget* table) {
  const auto chosen = table->selectionModel()->selectedRows();
  return chosen.isEmpty() ? -1 : chosen.front().row();
}

QPushButton* button(const char* text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  // Not auto-default, so Enter does not press "=" or Undo merely because it has focus.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

ImportGroupsWindow::ImportGroupsWindow(GroupLists lists, QWidget* parent) : QDialog(parent), lists_(std::move(lists)) {
  setWindowTitle(QStringLiteral("Synchronize Groups"));
  auto* existingCaption = new QLabel(QStringLiteral("Existing groups"), this);
  existingCaption->setObjectName(QStringLiteral("STRING1"));
  auto* importedCaption = new QLabel(QStringLiteral("Groups in import file"), this);
  importedCaption->setObjectName(QStringLiteral("STRING2"));
  imported_ = list("LIST2", {QStringLiteral("Import Group No"), QStringLiteral("Description")}, this);
  existing_ = list("LIST1", {QStringLiteral("Group no"), QStringLiteral("Description")}, this);
  // Five columns, with the middle one holding "=" between the database group and the file group.
  pairs_ = list("LIST3", {QStringLiteral("Group no"), QStringLiteral("Group"), QString(), QStringLiteral("Group no"),
                          QStringLiteral("Group")},
                this);
  equal_ = button("=", "BUTTONEQUAL", this);
  undo_ = button("Undo", "BUTTONUNDO", this);
  QPushButton* done = button("&Done", "BUTTONDONE", this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(existingCaption, 0, 0);
  layout->addWidget(importedCaption, 0, 2);
  layout->addWidget(existing_, 1, 0);
  layout->addWidget(equal_, 1, 1);
  layout->addWidget(imported_, 1, 2);
  layout->addWidget(pairs_, 2, 0, 1, 3);
  layout->addWidget(undo_, 3, 0);
  layout->addWidget(done, 3, 2, Qt::AlignRight);

  connect(equal_, &QPushButton::clicked, this, &ImportGroupsWindow::pair);
  connect(undo_, &QPushButton::clicked, this, &ImportGroupsWindow::undo);
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  // Any selection change in any of the three tables re-evaluates both buttons.
  for (QTableWidget* table : {existing_, imported_, pairs_})
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ImportGroupsWindow::updateButtons);
  refresh();
  TranslateWhenShown(this);
}

void ImportGroupsWindow::pair() {
  const int existing = chosenRow(existing_), imported = chosenRow(imported_);
  // fill() writes rows in vector order, so a row index is a position in lists_.existing or
  // lists_.imported.
  if (existing < 0 || imported < 0) return;
  // For example, existing row 2 and imported row 0 become makePair(lists_, 2, 0).
  exchange::makePair(lists_, size_t(existing), size_t(imported));
  refresh();
}

void ImportGroupsWindow::undo() {
  const int chosen = chosenRow(pairs_);
  if (chosen < 0) return;
  // Row r of the pairs table is lists_.pairs[r].
  exchange::undoPair(lists_, size_t(chosen));
  refresh();
}

void ImportGroupsWindow::refresh() {
  fill(existing_, rowsOf(lists_.existing));
  fill(imported_, rowsOf(lists_.imported));
  std::vector<QStringList> pairRows;
  for (const GroupPair& p : lists_.pairs)
    pairRows.push_back({QString::number(p.database.number), p.database.description, QStringLiteral("="),
                        QString::number(p.file.number), p.file.description});
  fill(pairs_, pairRows);
  updateButtons();
}

void ImportGroupsWindow::updateButtons() {
  equal_->setEnabled(chosenRow(existing_) >= 0 && chosenRow(imported_) >= 0);
  // Undo needs a chosen row in the pairs table, which can only exist while lists_.pairs has
  // entries.
  undo_->setEnabled(!lists_.pairs.empty() && chosenRow(pairs_) >= 0);
}

void ImportGroups(std::vector<GroupRow> database, std::vector<GroupRow> file, QWidget* parent) {
  WindowController controller(QStringLiteral("ImportGroups"));
  // The queue is cleared before any pairing, so no pairs from an earlier import remain.
  exchange::groupXrefQueue().clear();
  GroupLists lists = exchange::fillGroupLists(std::move(database), std::move(file));
  exchange::pairGroupsByDescription(lists);
  // Nothing left to ask: every file group has its database group.
  if (lists.imported.empty()) return;
  controller.setHelpTopic(QStringLiteral("1081.htm"));
  ImportGroupsWindow window(std::move(lists), parent);
  showHelpOnF1(&window, [&controller] { controller.showHelp(); });
  window.setWindowModality(Qt::WindowModal);
  // The result of exec() is not read, so Done and closing the window end the same way.
  window.exec();
}

}  // namespace kinovar::file_windows
