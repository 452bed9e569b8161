#include "presenters/presenters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProgressDialog>

#include "language_file.h"
#include "platform/program_folder.h"
#include "support/temp_home.h"
#include "translation/tp_str.h"

namespace kinovar {
namespace {

// Counts the progress windows shown while it exists.
class ProgressWatch : public QObject {
 public:
  ProgressWatch() { qApp->installEventFilter(this); }
  ~ProgressWatch() override { qApp->removeEventFilter(this); }
  int shown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched)) ++shown;
    return false;
  }
};

// The test main installs the presenters, as the program does: a language load shows its progress
// window once, and it is gone when the load has ended.
TEST(LanguageProgress, ALoadShowsOneProgressWindowThatClosesWithIt) {
  testing::TempHome home;
  QDir(home.root()).mkpath("lang");
  std::vector<testing::LanguageRow> rows;
  for (int i = 0; i < 40; ++i) rows.push_back({QString("Text %1").arg(i), QString("Text %1 de").arg(i)});
  testing::writeLanguageFile(ProgramFolder::resolve("lang\\deu.tps"), rows);
  TPStr tp;
  int64_t now = 0;
  tp.setClock([&] { return now += 1500; });
  ProgressWatch watch;
  tp.InitQueues();
  tp.SetLanguageFile("lang\\deu.tps");
  tp.LoadTranslations();
  EXPECT_EQ(watch.shown, 1);
  EXPECT_EQ(tp.size(), 40);
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<QProgressDialog*>(window)) << "left open";
}

}  // namespace
}  // namespace kinovar
