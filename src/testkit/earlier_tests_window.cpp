/*
 * Builds and runs the modal "earlier tests" dialog. listOf turns one EarlierTestsList into a
 * read-only table of whole-row selection. showEarlierTests first warns when the rows are
 * incomplete, then puts the shortened names above one table or a tabbed sheet, adds OK and F1
 * help, and runs the dialog through the window's execModal, so the test window's ticks are held
 * until it closes.
 */
#include "testkit/earlier_tests_window.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/help_viewer.h"
#include "presenters/help_window.h"
#include "platform/prompt.h"
#include "testkit/test_window.h"
#include "testkit/window_controls.h"

namespace kinovar::testkit {
namespace {

constexpr int kNameLength = 30;

QTableWidget* listOf(const EarlierTestsList& shown) {
  // The column count comes from the titles.
  auto* list = named(new QTableWidget(0, int(shown.columns.size())), shown.name);
  list->setHorizontalHeaderLabels(shown.columns);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->verticalHeader()->hide();
  list->setRowCount(int(shown.rows.size()));
  // Each row sets only as many cells as it has texts; a shorter row leaves its last cells empty.
  for (int row = 0; row < int(shown.rows.size()); ++row)
    for (int column = 0; column < shown.rows[size_t(row)].size(); ++column)
      list->setItem(row, column, new QTableWidgetItem(shown.rows[size_t(row)][column]));
  return list;
}

}  // namespace

void showEarlierTests(const EarlierTests& tests, KitWindow& window) {
  // The warning comes before the dialog is built, so the user reads it first.
  if (!tests.complete)
    PromptService::tell(QStringLiteral("Some stored tests could not be read; the list is not complete."), QString(),
                        PromptIcon::Exclamation);
  QDialog dialog(&window);
  dialog.setObjectName(QString::fromLatin1(tests.procedure));
  dialog.setWindowTitle(translated(tests.caption));
  // The help viewer lives on the stack and the F1 handler captures it by reference, so it must
  // outlive the dialog; it is killed only after exec returns.
  HelpViewer help;
  help.Init(QStringLiteral("kvq75x.chm"));
  help.SetTopic(QString::fromLatin1(tests.helpTopic));
  showHelpOnF1(&dialog, [&help] { help.ShowTopic(); });
  auto* layout = new QVBoxLayout(&dialog);
  auto* names = new QHBoxLayout;
  for (const auto& [name, text] : tests.names) names->addWidget(named(new QLabel(text.left(kNameLength)), name));
  layout->addLayout(names);
  // Only a single list without a tab title stands alone; several lists, or one with a title, go
  // into tabs.
  if (tests.lists.size() == 1 && tests.lists.front().tab.isEmpty()) {
    layout->addWidget(listOf(tests.lists.front()), 1);
  } else {
    auto* sheet = named(new QTabWidget, "SHEET1");
    for (const EarlierTestsList& list : tests.lists) sheet->addTab(listOf(list), list.tab);
    layout->addWidget(sheet, 1);
  }
  layout->addWidget(button("BUTTONOK", "OK", &dialog, [&dialog] { dialog.accept(); }));
  // execModal holds the test window's ticks while the dialog is open.
  window.execModal(dialog);
  help.Kill();
}

}  // namespace kinovar::testkit
