#include "jump_windows/earlier_jump_tests.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/picture.h"
#include "core/thread_context.h"
#include "platform/help_viewer.h"
#include "shell/fixed_texts.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "testkit/window_controls.h"

namespace kinovar::jump_windows {
namespace {

constexpr int kSeries = 7;
constexpr int kShortNameLength = 5;

using testkit::tr_;

}  // namespace

std::vector<EarlierJump> collectEarlierJumpTests(int32_t person) {
  std::vector<EarlierJump> found;
  const tables::TableDef* def = tables::Dictionary::instance().table(u"JumpTest1");
  if (person == 0 || !def) return found;
  tables::TableAccess table(*def, ThreadContext::current());
  if (!table.open()) return found;
  tables::Record& r = table.record();
  r.clear();
  r.set(u"JUMP1:ATHID", person);
  table.setPosition(table.key(u"JUMP1:AthKey"));
  while (table.next() && r.get<int32_t>(u"JUMP1:ATHID") == person) {
    const int type = r.get<int16_t>(u"JUMP1:JUMPTYPE");
    found.push_back({r.get<int32_t>(u"JUMP1:DATE"), type == kSeries ? QString() : JumpTypeNames(type).left(kShortNameLength)});
  }
  table.close();
  return found;
}

void EarlierJumpTests(const QString& name, int32_t person, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("EarlierJumpTests"));
  dialog.setWindowTitle(tr_("Earlier Jump tests"));
  HelpViewer help;
  help.Init(QStringLiteral("kvq75x.chm"));
  help.SetTopic(QStringLiteral("1091.htm"));
  showHelpOnF1(&dialog, [&help] { help.ShowTopic(); });
  auto* layout = new QVBoxLayout(&dialog);
  auto* athlete = new QLabel(name.left(30));
  athlete->setObjectName(QStringLiteral("ATHLETENAME"));
  layout->addWidget(athlete);
  auto* list = new QTableWidget(0, 2);
  list->setObjectName(QStringLiteral("LIST1"));
  list->setHorizontalHeaderLabels({tr_("Date"), tr_("Jump Type")});
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->verticalHeader()->hide();
  for (const EarlierJump& jump : collectEarlierJumpTests(person)) {
    const int row = list->rowCount();
    list->insertRow(row);
    list->setItem(row, 0, new QTableWidgetItem(formatPicture(u"@d6", double(jump.date))));
    list->setItem(row, 1, new QTableWidgetItem(jump.jumpType));
  }
  layout->addWidget(list);
  auto* ok = new QPushButton(tr_("OK"));
  ok->setObjectName(QStringLiteral("BUTTONOK"));
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  layout->addWidget(ok);
  dialog.exec();
  help.Kill();
}

}  // namespace kinovar::jump_windows
