// The exercise register: the kind states, the derived-exercise rule, the form over its whole
// road, the encoder choice sent to the (simulated) unit, the list's colours, the standard
// exercise picker and the printed list.
#include <QAction>
#include <QBuffer>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "link/link_fixture.h"
#include "link/link_hold.h"
#include "registers/exercise_kinds.h"
#include "registers/exercise_register.h"
#include "support/records_fixture.h"
#include "report/report_run.h"

namespace kinovar::registers::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

using namespace std::chrono_literals;

// exerciseKindState maps a kind number to the tabs, groups and editable controls the form shows.
// The cases list the expected state for kinds 1 to 7 and for the out-of-range 0 and 8.
TEST(ExerciseKinds, StatesFollowTheKind) {
  using S = ExerciseKindState;
  struct Case {
    int kind;
    S state;
  };
  // tabs: flywheel, air, isometric; inertia editable; body weight group, entry; Wingate; encoder
  const Case cases[] = {
      {1, S{false, false, false, true, true, true, false, true}},
      {2, S{false, false, false, true, true, true, false, true}},
      {3, S{true, false, false, true, false, false, false, true}},
      {4, S{false, true, false, true, false, false, false, true}},
      {5, S{false, false, true, true, false, false, false, false}},
      {6, S{false, false, false, true, false, false, false, false}},
      {7, S{false, false, false, true, false, true, true, true}},
      {0, S{}},  // tabs and inertia as they were, every group hidden
      {8, S{}},
  };
  // Streams the kind so that a failing case names it.
  for (const Case& c : cases) EXPECT_EQ(exerciseKindState(c.kind), c.state) << "kind " << c.kind;
}

// Seeds three standard exercises, plus a picture for standard 2, before each test. The helpers
// read stored exercises back and query the form's tabs and controls by object name.
class ExerciseRegister : public RecordsTest {
 protected:
  ExerciseRegister() {
    // Standard exercises of our own: 1 the operator's own, 2 a flywheel with every value set.
    standard(1, "Own exercise", 0, 0, 0, 0, "");
    // Standard 2 has kind 3, angle 2, inertia 0.0512 and 35 percent. The derived-rule and insert
    // tests expect exactly these values on the exercise.
    standard(2, "Flywheel squat", 3, 2, 0.0512, 35, "Squat on a flywheel machine.");
    // Standard 3 (kind 1, 10 percent) is the one the lookup test picks.
    standard(3, "Leg press", 1, 0, 0, 10, "Seated leg press.");
    store("STDMacPic", [](tables::Record& r) {
      r.set(u"STDMAC2:STDMACHINEID", 2);
      // A 30 by 20 green PNG is written into an in-memory buffer and stored as standard 2's blob.
      // It is the only picture, so the picker shows none for id 1.
      QImage picture(30, 20, QImage::Format_RGB32);
      picture.fill(Qt::green);
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      picture.save(&buffer, "PNG");
      r.setBlob(r.table().field(u"STDMAC2:BLOB1"), png);
    });
  }

  // Stores one standard exercise row; the name and details are read as Latin-1.
  void standard(int id, const char* name, int kind, int angle, double inertia, int percent, const char* details) {
    store("STDMachine", [&](tables::Record& r) {
      r.set(u"STDMAC1:STDMACHINEID", id);
      r.setText(r.table().field(u"STDMAC1:MACHINE"), QString::fromLatin1(name));
      r.set(u"STDMAC1:MACHINETYPE", kind);
      r.set(u"STDMAC1:ANGLETYPE", angle);
      r.set(u"STDMAC1:INERTIAOFWHEEL", inertia);
      r.set(u"STDMAC1:BODYWEIGHTPERCENT", percent);
      r.setText(r.table().field(u"STDMAC1:EXERCISEDETAILS"), QString::fromLatin1(details));
    });
  }

  // Fetches the MACHINE row with the given id through its id key and returns a copy, so the values
  // outlive the close below.
  tables::Record stored(int32_t id) {
    tables::TableAccess& t = table("MACHINE");
    EXPECT_TRUE(t.open());
    // The record is cleared and only the id is set, so the key lookup goes by the id alone.
    t.record().clear();
    t.record().set(u"MAC:MACHINEID", id);
    EXPECT_TRUE(t.fetch(t.key(u"MAC:MachineIdKey")));
    tables::Record copy = t.record();
    t.close();
    return copy;
  }

  static QTabWidget* sheet(QWidget* form) { return form->findChild<QTabWidget*>(QStringLiteral("Sheet")); }
  // Finds a tab by its visible title; a title that is not there counts as not shown.
  static bool tabShown(QWidget* form, const char* title) {
    QTabWidget* tabs = sheet(form);
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == QString::fromLatin1(title)) return tabs->isTabVisible(i);
    return false;
  }
  // isVisibleTo(form) tells whether the control would be visible whenever the form is, so it gives
  // the same answer whether or not the form is on screen. A control that is not found counts as
  // hidden.
  static bool shown(QWidget* form, const char* name) {
    QWidget* control = form->findChild<QWidget*>(QString::fromLatin1(name));
    return control && control->isVisibleTo(form);
  }
};

// applyDerivedRule copies a standard's values onto an exercise whose STDMACHINEID is 2 or more,
// and returns true for it. Ids 0 and 1 mean the operator's own exercise: it keeps its values and
// is stored with id 1.
TEST_F(ExerciseRegister, DerivedRule) {
  tables::TableAccess& standards = table("STDMachine");
  ASSERT_TRUE(standards.open());
  struct Case {
    int id;
    int storedId;
    const char* name;
    int kind, angle, percent;
    double inertia;
  };
  // Worked case: id 2 fetches standard 2, so the name becomes "STD", and 3, 2, 35 and 0.0512
  // replace the kind 1, angle 1, 20 percent and inertia 0.5 set below.
  const Case cases[] = {
      {2, 2, "STD", 3, 2, 35, 0.0512},    // the standard's values
      {0, 1, "Bench", 1, 1, 20, 0.5},     // the operator's own again, values kept
      {1, 1, "Bench", 1, 1, 20, 0.5},
      {9, 9, "STD", 0, 0, 0, 0},          // no such standard: its values read as cleared
  };
  for (const Case& c : cases) {
    // A fresh MACHINE record for each case, so one case's copied values cannot reach the next.
    tables::Record machine(*tables::Dictionary::instance().table(u"MACHINE"));
    machine.setText(machine.table().field(u"MAC:MACHINE"), QStringLiteral("Bench"));
    machine.set(u"MAC:MACHINETYPE", 1);
    machine.set(u"MAC:ANGLETYPE", 1);
    machine.set(u"MAC:BODYWEIGHTPERCENT", 20);
    machine.set(u"MAC:INERTIAOFWHEEL", 0.5);
    machine.set(u"MAC:STDMACHINEID", c.id);
    standards.record().clear();
    standards.record().set(u"STDMAC1:STDMACHINEID", c.id);
    // The fetch result is not checked, because ids 0 and 9 have no row.
    standards.fetch(standards.key(u"STDMAC1:KeySTDMachineId"));
    // True is expected exactly for ids 2 and 9, the ones of 2 or more.
    EXPECT_EQ(applyDerivedRule(machine, standards.record()), c.id >= 2) << c.id;
    EXPECT_EQ(machine.get<int>(u"MAC:STDMACHINEID"), c.storedId);
    EXPECT_EQ(machine.text(machine.table().field(u"MAC:MACHINE")), QString::fromLatin1(c.name));
    EXPECT_EQ(machine.get<int>(u"MAC:MACHINETYPE"), c.kind);
    EXPECT_EQ(machine.get<int>(u"MAC:ANGLETYPE"), c.angle);
    EXPECT_EQ(machine.get<int>(u"MAC:BODYWEIGHTPERCENT"), c.percent);
    // Compared as floats, because the field reads back with float precision.
    EXPECT_FLOAT_EQ(machine.get<float>(u"MAC:INERTIAOFWHEEL"), float(c.inertia));
  }
  standards.close();
}

// A new exercise whose kind list is left unselected is saved with kind 1, standard id 1 and
// encoder 1.
TEST_F(ExerciseRegister, ANewExerciseWithoutAKindIsStoredAsKindOne) {
  BrowseWindow browse(exerciseBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("New exercise"));  // what the form is for
    // Row -1 means no kind is chosen yet: every kind tab is hidden and the description tab is
    // shown.
    EXPECT_EQ(form->findChild<QListWidget*>(QStringLiteral("TypeOfExercise"))->currentRow(), -1);
    for (const char* tab : {"Flywheel details", "Air machine details", "Isometric details"}) EXPECT_FALSE(tabShown(form, tab)) << tab;
    EXPECT_TRUE(tabShown(form, "Detailed description"));
    EXPECT_FALSE(shown(form, "Encoder"));
    EXPECT_EQ(form->findChild<QSpinBox*>(QStringLiteral("MAC:ENCODERNO"))->value(), 1);  // 0 became 1
    type(form, "MAC:MACHINE", QStringLiteral("Leg curl"));
    type(form, "MAC:EXERCISEDETAILS", QStringLiteral("Lying leg curl."));
    click(form, "OK");
  });
  // insertRecord runs the scripted form and returns after OK. Column 0 of the single new row is
  // the id that stored() reads.
  browse.insertRecord();
  ASSERT_EQ(browse.model().rowCount(), 1);
  const tables::Record saved = stored(browse.model().index(0, 0).data().toInt());
  EXPECT_EQ(saved.text(saved.table().field(u"MAC:MACHINE")), QStringLiteral("Leg curl"));
  EXPECT_EQ(saved.get<int>(u"MAC:MACHINETYPE"), 1);
  EXPECT_EQ(saved.get<int>(u"MAC:STDMACHINEID"), 1);
  EXPECT_EQ(saved.get<int>(u"MAC:ENCODERNO"), 1);
  EXPECT_EQ(saved.text(saved.table().field(u"MAC:EXERCISEDETAILS")), QStringLiteral("Lying leg curl."));
}

// Typing standard id 2 makes the form a derived one. The kind list is locked on kind 3, the
// standard's name replaces the exercise's own, and the saved row carries the standard's values
// under the name "STD".
TEST_F(ExerciseRegister, AStandardIdMakesTheExerciseDerived) {
  BrowseWindow browse(exerciseBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    auto* entry = form->findChild<QLineEdit*>(QStringLiteral("MAC:STDMACHINEID"));
    type(form, "MAC:STDMACHINEID", QStringLiteral("2"));
    // editingFinished is emitted directly, because the checks below expect the standard to be
    // looked up once the edit ends.
    emit entry->editingFinished();
    EXPECT_FALSE(form->findChild<QListWidget*>(QStringLiteral("TypeOfExercise"))->isEnabled());
    // Row 2 is kind 3; the rows hold kinds 1 to 7 starting at row 0.
    EXPECT_EQ(form->findChild<QListWidget*>(QStringLiteral("TypeOfExercise"))->currentRow(), 2);
    EXPECT_FALSE(shown(form, "MAC:MACHINE"));
    EXPECT_TRUE(shown(form, "STDMAC1:MACHINE"));
    EXPECT_EQ(textOf(form, "STDMAC1:MACHINE"), QStringLiteral("Flywheel squat"));
    EXPECT_FALSE(tabShown(form, "Detailed description"));
    // Kind 3: the flywheel tab with its inertia and characteristic read-only.
    EXPECT_TRUE(tabShown(form, "Flywheel details"));
    EXPECT_TRUE(form->findChild<QLineEdit*>(QStringLiteral("MAC:INERTIAOFWHEEL"))->isReadOnly());
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("AngleType2"))->isEnabled());
    EXPECT_TRUE(shown(form, "Encoder"));
    click(form, "OK");
  });
  browse.insertRecord();
  const tables::Record saved = stored(browse.model().index(0, 0).data().toInt());
  EXPECT_EQ(saved.text(saved.table().field(u"MAC:MACHINE")), QStringLiteral("STD"));
  EXPECT_EQ(saved.get<int>(u"MAC:STDMACHINEID"), 2);
  EXPECT_EQ(saved.get<int>(u"MAC:MACHINETYPE"), 3);
  EXPECT_EQ(saved.get<int>(u"MAC:ANGLETYPE"), 2);
  EXPECT_EQ(saved.get<int>(u"MAC:BODYWEIGHTPERCENT"), 35);
  EXPECT_FLOAT_EQ(saved.get<float>(u"MAC:INERTIAOFWHEEL"), 0.0512f);
}

// Each kind shows its own controls. An encoder number of 17 is refused with a prompt naming the
// range 1 to 16, and the form stays open until 16 is entered.
TEST_F(ExerciseRegister, KindsShowTheirControlsAndEncoder17IsRefused) {
  BrowseWindow browse(exerciseBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    auto* kinds = form->findChild<QListWidget*>(QStringLiteral("TypeOfExercise"));
    // Row 4 is kind 5, whose state shows the isometric tab and no encoder.
    kinds->setCurrentRow(4);  // isometric
    EXPECT_TRUE(tabShown(form, "Isometric details"));
    EXPECT_FALSE(shown(form, "Encoder"));
    // The focus a hidden control hands on may reach Cancel: Enter still means OK.
    auto* cancel = form->findChild<QPushButton*>(QStringLiteral("Cancel"));
    // Sends focus straight to Cancel, as happens when a hidden control passes its focus on; OK
    // must stay the default button.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(cancel, &focusIn);
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("OK"))->isDefault());
    // Row 6 is kind 7: the Wingate caption replaces the body-weight group over the same entry.
    kinds->setCurrentRow(6);  // ergometer: the Wingate caption over the entry
    EXPECT_TRUE(shown(form, "WingateGroup"));
    EXPECT_FALSE(shown(form, "BodyWeightGroup"));
    EXPECT_TRUE(shown(form, "MAC:BODYWEIGHTPERCENT"));
    // Row 0, kind 1: the body-weight group and the encoder come back, and the isometric tab goes.
    kinds->setCurrentRow(0);
    EXPECT_FALSE(tabShown(form, "Isometric details"));
    EXPECT_TRUE(shown(form, "BodyWeightGroup"));
    EXPECT_TRUE(shown(form, "Encoder"));
    type(form, "MAC:MACHINE", QStringLiteral("Cable row"));
    form->findChild<QSpinBox*>(QStringLiteral("MAC:ENCODERNO"))->setValue(17);
    click(form, "OK");
    // The refused OK leaves the form open, so the same step can correct the value and click OK
    // again.
    EXPECT_TRUE(form->isVisible());
    ASSERT_FALSE(prompts_.shown().empty());
    EXPECT_TRUE(prompts_.shown().back().text.contains(QStringLiteral("1 .. 16"))) << prompts_.shown().back().text.toStdString();
    form->findChild<QSpinBox*>(QStringLiteral("MAC:ENCODERNO"))->setValue(16);
    click(form, "OK");
  });
  browse.insertRecord();
  const tables::Record saved = stored(browse.model().index(0, 0).data().toInt());
  EXPECT_EQ(saved.get<int>(u"MAC:MACHINETYPE"), 1);
  EXPECT_EQ(saved.get<int>(u"MAC:ENCODERNO"), 16);
}

// Each column must open at least as wide as its header's size hint, so no title is cut. The trace
// names the failing column.
TEST_F(ExerciseRegister, NoColumnTitleIsCutAtTheBrowsesOpening) {
  BrowseWindow browse(exerciseBrowse());
  auto* list = browse.findChild<QTableView*>(QStringLiteral("Browse"));
  ASSERT_NE(list, nullptr);
  QHeaderView* header = list->horizontalHeader();
  for (int column = 0; column < header->count(); ++column) {
    SCOPED_TRACE(browse.model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
  }
}

// Derived exercises are drawn blue on light yellow, with the two colours swapped for the
// selection; an own exercise has no colour at all.
TEST_F(ExerciseRegister, DerivedExercisesShowInBlueOnLightYellow) {
  const int32_t own = addExercise(QStringLiteral("Bench"));
  // A derived row pointing at standard 3. Column 2 is expected to show the standard's name, "Leg
  // press".
  store("MACHINE", [](tables::Record& r) {
    r.setText(r.table().field(u"MAC:MACHINE"), QStringLiteral("STD"));
    r.set(u"MAC:STDMACHINEID", 3);
    r.set(u"MAC:ENCODERNO", 1);
  });
  BrowseWindow browse(exerciseBrowse());
  ASSERT_EQ(browse.model().rowCount(), 2);
  const QAbstractItemModel& model = browse.model();
  EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Bench"));
  EXPECT_EQ(model.index(0, 0).data().toInt(), own);
  EXPECT_FALSE(model.index(0, 0).data(Qt::ForegroundRole).isValid());
  EXPECT_EQ(model.index(1, 2).data().toString(), QStringLiteral("Leg press"));
  // Only columns 0 to 2 are coloured; the check after the loop shows column 3 has no background.
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(model.index(1, column).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(model.index(1, column).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 128));
    EXPECT_EQ(model.index(1, column).data(BrowseModel::kSelectedTextRole).value<QColor>(), QColor(255, 255, 128));
    EXPECT_EQ(model.index(1, column).data(BrowseModel::kSelectedBackgroundRole).value<QColor>(), QColor(0, 0, 255));
  }
  EXPECT_FALSE(model.index(1, 3).data(Qt::BackgroundRole).isValid());
}

// In Select mode the picker shows the highlighted row's details and picture. Selecting completes
// the request and leaves that standard in the STDMachine buffer.
TEST_F(ExerciseRegister, ThePickerShowsThePictureAndDetailsOfTheHighlightedRow) {
  context_.request = Request::Select;
  {
    BrowseWindow window(standardExercisePicker());
    auto* details = window.findChild<QPlainTextEdit*>(QStringLiteral("Details"));
    auto* picture = window.findChild<QLabel*>(QStringLiteral("Picture"));
    ASSERT_TRUE(details && picture);
    EXPECT_TRUE(details->toPlainText().isEmpty());  // id 1 has none, nor a picture
    EXPECT_TRUE(picture->pixmap().isNull());
    // Row 1 is standard 2, the only one with both details and a picture, so both fill when it is
    // highlighted.
    window.list()->setCurrentIndex(window.model().index(1, 0));
    EXPECT_EQ(details->toPlainText(), QStringLiteral("Squat on a flywheel machine."));
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_EQ(window.model().index(1, 0).data().toString(), QStringLiteral("2"));
    window.selectRecord();
  }
  EXPECT_EQ(context_.response, Response::Completed);
  // The choice comes back through the STDMachine record buffer, not through a return value.
  EXPECT_EQ(table("STDMachine").record().get<int>(u"STDMAC1:STDMACHINEID"), 2);
}

// The picker's menu item "&Cloas" closes it, as its name means, leaving the buffers as they were.
TEST_F(ExerciseRegister, ThePickersMenuItemCloses) {
  // Saves the buffer's id so the test can show that closing leaves it untouched, even though row 2
  // was highlighted.
  const int before = table("STDMachine").record().get<int>(u"STDMAC1:STDMACHINEID");
  context_.request = Request::Select;
  {
    BrowseWindow window(standardExercisePicker());
    window.show();
    window.list()->setCurrentIndex(window.model().index(2, 0));
    // The action is found by its object name, so renaming it breaks this lookup.
    auto* item = window.findChild<QAction*>(QStringLiteral("Cloas"));
    ASSERT_TRUE(item);
    item->trigger();
    EXPECT_FALSE(window.isVisible());
  }
  EXPECT_EQ(context_.response, Response::Cancelled);
  EXPECT_EQ(table("STDMachine").record().get<int>(u"STDMAC1:STDMACHINEID"), before);
}

// The lookup button opens the picker as a second modal window. The second step runs inside it and
// picks row 2, so when the first step's checks run, standard 3 ("Leg press", kind 1 at row 0) has
// already been taken.
TEST_F(ExerciseRegister, TheLookupButtonTakesTheChosenStandard) {
  BrowseWindow browse(exerciseBrowse());
  ModalScript script;
  script
      .then([&](QWidget* form) {
        click(form, "LookupStandard");
        EXPECT_EQ(textOf(form, "STDMAC1:MACHINE"), QStringLiteral("Leg press"));
        EXPECT_EQ(form->findChild<QListWidget*>(QStringLiteral("TypeOfExercise"))->currentRow(), 0);
        click(form, "OK");
      })
      .then([&](QWidget* picker) {
        // The picker is a BrowseWindow, and the cast reaches its list and model.
        auto* window = static_cast<BrowseWindow*>(picker);
        window->list()->setCurrentIndex(window->model().index(2, 0));
        click(picker, "Select");
      });
  browse.insertRecord();
  const tables::Record saved = stored(browse.model().index(0, 0).data().toInt());
  EXPECT_EQ(saved.get<int>(u"MAC:STDMACHINEID"), 3);
  EXPECT_EQ(saved.get<int>(u"MAC:BODYWEIGHTPERCENT"), 10);
}

// PrintMachines lists exercises by name with case ignored ("leg press" falls between "Bench" and
// "Squat"), each with its id in storing order: Squat 1, Bench 2, leg press 3.
TEST_F(ExerciseRegister, ThePrintedListIsByName) {
  addExercise(QStringLiteral("Squat"));
  addExercise(QStringLiteral("Bench"));
  addExercise(QStringLiteral("leg press"));
  report::ReportDocument seen;
  report::ReportRun::setObserver([&](const QString& procedure, const report::ReportDocument& document) {
    EXPECT_EQ(procedure, QStringLiteral("PrintMachines"));
    seen = document;
  });
  // Sends the run to a PDF under the test's home folder. Resetting this and the observer
  // afterwards keeps both from reaching later tests.
  report::ReportRun::writePdfInstead(home_.path(QStringLiteral("pdf")));
  PrintMachines();
  report::ReportRun::writePdfInstead({});
  report::ReportRun::setObserver({});
  ASSERT_EQ(seen.pages.size(), 1u);
  EXPECT_EQ(seen.pages[0].texts(), (QStringList{QStringLiteral("List of machines / exercise"), QStringLiteral("Exercise"),
                                                QStringLiteral("Id"), QStringLiteral("Bench"), QStringLiteral("2"),
                                                QStringLiteral("leg press"), QStringLiteral("3"), QStringLiteral("Squat"),
                                                QStringLiteral("1")}));
  // The PDF file is named after the procedure.
  EXPECT_TRUE(QFile::exists(home_.path(QStringLiteral("pdf/PrintMachines.pdf"))));
}

// The encoder choice reaches the unit as ('Q', 'R', n - 1); a form that only shows the record
// sends nothing.
class ExerciseEncoder : public ExerciseRegister {
 protected:
  // Starts a simulated unit, points the link settings at its device and opens the link. It waits
  // for the opening exchange, then clears it, so tests see only what the form sends.
  ExerciseEncoder() {
    setLinkClock(&clock_);
    unit_ = std::make_unique<unitsim::SimulatedUnit>(unitsim::Options{});
    std::string error;
    EXPECT_TRUE(unit_->start(&error)) << error;
    SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), QString::fromStdString(unit_->devicePath()));
    unitLink().kvType = 4;
    OpenUsbUnit();
    EXPECT_TRUE(unit_->waitForReceived(3, 30s));
    unit_->clearReceived();
  }
  // Releases the link and the clock here; the unit itself is destroyed afterwards with its member.
  ~ExerciseEncoder() override {
    resetUnitLink();
    setLinkClock(nullptr);
  }

  kinovar::testing::SteppingClock clock_;
  std::unique_ptr<unitsim::SimulatedUnit> unit_;
};

// Changing the encoder sends a select command. A view-only form sends nothing, and while a test
// holds the link the form sends nothing and shows its notice once.
TEST_F(ExerciseEncoder, ChangingTheEncoderNumberSelectsTheInput) {
  addExercise(QStringLiteral("Bench"));
  BrowseWindow browse(exerciseBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    form->findChild<QSpinBox*>(QStringLiteral("MAC:ENCODERNO"))->setValue(5);
    click(form, "Cancel");
  });
  // No answers the question Cancel asks, so the record is not saved, yet the encoder command has
  // already gone out.
  prompts_.then(ButtonNo);
  browse.changeRecord();
  ASSERT_TRUE(unit_->waitForReceived(3, 30s));
  // Worked case: encoder 5 gives n - 1 = 4.
  EXPECT_EQ(unit_->received(), (std::vector<uint8_t>{'Q', 'R', 4}));
  EXPECT_EQ(unit_->state().encoderInput, 4);

  unit_->clearReceived();
  context_.request = Request::View;
  script.then([&](QWidget* form) {
    form->findChild<QSpinBox*>(QStringLiteral("MAC:ENCODERNO"))->setValue(7);
    click(form, "Cancel");
  });
  // Opens the form on the current record under View; the empty check further down covers it as
  // well.
  UpdateExercise();

  // A test holds the link: the form sends nothing and says why, once.
  context_.request = Request::Change;
  const size_t before = prompts_.shown().size();
  {
    // The hold lasts only until the closing brace, around the UpdateExercise call.
    LinkHold test(LinkHold::Kind::Test, "TestLoadBasic");
    script.then([&](QWidget* form) {
      form->findChild<QSpinBox*>(QStringLiteral("MAC:ENCODERNO"))->setValue(8);
      // Two changes, yet the held-link notice must appear only once.
      form->findChild<QSpinBox*>(QStringLiteral("MAC:ENCODERNO"))->setValue(9);
      prompts_.then(ButtonNo);
      click(form, "Cancel");
    });
    UpdateExercise();
  }
  // Gives any queued bytes time to arrive before the check that none did.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(unit_->received().empty());
  ASSERT_EQ(prompts_.shown().size(), before + 2);  // the one notice, then the question on Cancel
  EXPECT_EQ(prompts_.shown()[before].text, QString::fromLatin1(kLinkHeldByTestText));
}

}  // namespace
}  // namespace kinovar::registers::testing
