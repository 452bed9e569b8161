// The load window's side dialogs opened from its menu: a new load step and filter take effect in
// the window at once (a step of 0 reads 0.5); the lower position measured on the stream of a 40 cm
// lowering, after which the window takes the encoder up where the dialog left it; the person's
// earlier tests on the exercise, none at first, then in pounds with test types outside 1 and 2.
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "link/link_port.h"
#include "load_window_fixture.h"
#include "core/picture.h"
#include "numeric/person_maths.h"

namespace kinovar::load_windows::testing {
namespace {

class LoadDialogsTest : public LoadWindowTest {
 protected:
  void SetUp() override {
    LoadWindowTest::SetUp();
    defaultEncoder();
    unitLink().kvType = int32_t(UnitModel::Q73);
  }
  ScriptedPrompts prompts;
};

TEST_F(LoadDialogsTest, ANewLoadStepAndFilterTakeEffectInTheWindowAtOnce) {
  startScripted("encoder_concentric.txt", false);
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  struct Case {
    double step;
    int filter;
    float loadStep;
  };
  for (const Case& c : {Case{2.5, 20, 2.5F}, Case{0, 5, 0.5F}}) {
    SCOPED_TRACE(c.step);
    whenModal([&](QWidget* dialog) {
      dialog->findChild<QDoubleSpinBox*>(QStringLiteral("LOC:STEP"))->setValue(c.step);
      dialog->findChild<QSpinBox*>(QStringLiteral("LOC:FILTER"))->setValue(c.filter);
      click(dialog, "BUTTON1");
    });
    menuItem("Set load &step and displacement filter")->trigger();
    EXPECT_FLOAT_EQ(w.setup().loadStep, c.loadStep);
    EXPECT_EQ(w.test().controls().displFilter, c.filter);
    EXPECT_FLOAT_EQ(w.loads().totalLoad, c.loadStep);  // the external load is the new step
  }
}

TEST_F(LoadDialogsTest, TheLowerPositionIsMeasuredOnTheStreamAndTheWindowGoesOnFromIt) {
  startScripted("encoder_lowering.txt", false, false);
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  QString lower;
  whenModal([&](QWidget* dialog) {
    click(dialog, "BUTTONEXTENDED");  // within the first hold at the extended position
    auto* current = dialog->findChild<QLabel*>(QStringLiteral("DISPLACEMENT"));
    EXPECT_TRUE(waitFor([&] { return current->text() == QStringLiteral("-40.0"); }));
    click(dialog, "BUTTONLOWER");
    lower = dialog->findChild<QLabel*>(QStringLiteral("LOWERPOS"))->text();
    // Frames sent after the dialog's last reading wait in the port as it closes: they came while
    // it stood, and the window reads them as it takes the encoder up again.
    EXPECT_TRUE(waitFor([] { return linkport::current() && linkport::current()->bytesWaiting() >= 64; }));
    click(dialog, "BUTTONOK");
  });
  menuItem("Set lower p&osition")->trigger();
  EXPECT_EQ(lower, QStringLiteral("-40.0"));
  EXPECT_FLOAT_EQ(w.test().controls().lowerPos, -40);
  // The window takes the encoder up where the dialog left it: the lowering is no movement of its own.
  ASSERT_TRUE(tickUntil([&] { return w.test().track.previousWord == 8000; }));
  for (int i = 0; i < 5; ++i) live().tick();
  EXPECT_EQ(w.test().track.position, 0);
}

TEST_F(LoadDialogsTest, EarlierTestsListTheLiftsAndSetsOfThePersonOnTheExerciseInTheLoadUnit) {
  startScripted("encoder_concentric.txt", false);
  openChosen(LoadTestType::Concentric);
  const auto shownLists = [&] {
    std::vector<QStringList> rows;
    QString title;
    whenModal([&](QWidget* dialog) {
      for (const char* name : {"LIST1", "LIST2"}) {
        auto* list = dialog->findChild<QTableWidget*>(QString::fromLatin1(name));
        for (int r = 0; r < list->rowCount(); ++r) {
          QStringList cells{QString::fromLatin1(name)};
          for (int c = 0; c < list->columnCount(); ++c) cells << list->item(r, c)->text();
          rows.push_back(cells);
        }
        title = list->horizontalHeaderItem(2)->text();
      }
      click(dialog, "BUTTONOK");
    });
    menuItem("&Earlier tests made")->trigger();
    return std::make_pair(rows, title);
  };
  EXPECT_TRUE(shownLists().first.empty());

  const int otherExercise = storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Bench")}, {"MAC:MACHINETYPE", 1}});
  for (auto [exercise, type] : {std::pair{exerciseId, 1}, {exerciseId, 3}, {exerciseId, 4}, {otherExercise, 1}})
    storeRecord("TESTDATA", {{"TES:ATHLETEID", personId}, {"TES:MACHINEID", exercise}, {"TES:TESTTYPE", type},
                       {"TES:SIDE", 1}, {"TES:DATE", 81000}, {"TES:EXTERNALLOAD", 40.0}, {"TES:REFDISPL", -40.0}});
  storeRecord("TRAIN1", {{"TR1:ATHLETEID", personId}, {"TR1:MACHINEID", exerciseId}, {"TR1:SIDE", 2}, {"TR1:DATE", 81000},
                   {"TR1:EXTERNALLOAD", 50.0}, {"TR1:SETTESTDURATION", 30}});
  glo().loadUnit = kLoadUnitPounds;
  glo().loadUnitText = QStringLiteral("lb");
  const auto [rows, title] = shownLists();
  const QString day = formatPicture(u"@d6", 81000);
  EXPECT_EQ(rows, (std::vector<QStringList>{
                      {"LIST1", day, "Con", SideNames(1), "88.2", "-40.0"},
                      {"LIST1", day, "Endurance", SideNames(1), "88.2", "-40.0"},
                      {"LIST1", day, "Iso60", SideNames(1), "88.2", "-40.0"},
                      {"LIST2", day, SideNames(2), "110.2", "30.0"},
                  }));
  EXPECT_EQ(title, QStringLiteral("Load[lb]"));
}

}  // namespace
}  // namespace kinovar::load_windows::testing
