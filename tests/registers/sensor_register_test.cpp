// The sensor register over its whole road: a script on the simulated unit, the form's timer
// reading what the reader thread queued, the live value, the calibration, OK, and the Sensor and
// SensorLog rows checked against values worked out by hand from the script.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QListWidget>
#include <QTabWidget>
#include <QTabBar>
#include <QTableView>
#include <QThread>
#include <array>
#include <cmath>

#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "core/day_time.h"
#include "core/picture.h"
#include "link/link_fixture.h"
#include "link/link_hold.h"
#include "link/unit_link.h"
#include "platform/sound_cues.h"
#include "registers/register_windows.h"
#include "registers/sensor_form.h"
#include "shell/window_entry_points.h"
#include "registers/exercise_register.h"
#include "registers/sensor_register.h"
#include "support/printed_whole.h"
#include "support/records_fixture.h"
#include "support/shipped_language.h"
#include "report/report_run.h"

namespace kinovar::registers::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

using namespace std::chrono_literals;

#include "reference/platform_reference.inc"
#include "numeric/sensor_type.h"

// Lets the windows run for `ms` milliseconds.
void pause(int ms) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Processes events (the form's timer among them) until `condition` holds; false after 15 s.
bool waitFor(const std::function<bool()>& condition) {
  QElapsedTimer waited;
  waited.start();
  while (!condition()) {
    if (waited.elapsed() > 15000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

class SensorRegister : public RecordsTest {
 protected:
  SensorRegister() { setLinkClock(&clock_); }
  ~SensorRegister() override {
    CloseUnitLink();
    unit_.reset();
    resetUnitLink();
    setLinkClock(nullptr);
  }

  // The simulated unit playing `script` as model `model` (1: the serial unit on COM1).
  void connectUnit(const char* script, int model, bool fast = false) {
    unitsim::Options options;
    options.personality = model == 1 ? unitsim::Personality::Serial : unitsim::Personality::Usb;
    options.fast = fast;
    std::string error;
    const QString file = QStringLiteral(KINOVAR_UNITSIM_SCRIPTS "/") + QString::fromLatin1(script);
    ASSERT_TRUE(options.script.load(file.toStdString(), &error)) << error;
    unit_ = std::make_unique<unitsim::SimulatedUnit>(std::move(options));
    ASSERT_TRUE(unit_->start(&error)) << error;
    const QString path = QString::fromStdString(unit_->devicePath());
    unitLink().kvType = model;
    if (model == 1) {
      SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort1"), path);
      unitLink().comPort = 1;
      OpenComUnit();
    } else {
      SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), path);
      OpenUsbUnit();  // as the program's start does
      EXPECT_TRUE(unit_->waitForReceived(3, 30s));  // the stream-off of its reset
      unit_->clearReceived();
    }
  }

  // Every frame the unit sent has been read, except those the serial rule leaves waiting for
  // the next: it reads while more than 38 bytes (36 for the force platform) are queued.
  bool readAllFrames(QWidget* form, uint64_t leftWaiting = 0) {
    return waitFor([&] { return live(form).frames() + leftWaiting == unit_->framesSent(); });
  }

  static const SensorLive& live(QWidget* form) { return *sensorLiveOf(form); }
  static void chooseType(QWidget* form, int type) {
    form->findChild<QListWidget*>(QStringLiteral("SensorType"))->setCurrentRow(type - 1);
  }
  // The calibration tab: switching to it starts the unit.
  static void calibrationTab(QWidget* form) { form->findChild<QTabWidget*>(QStringLiteral("Sheet"))->setCurrentIndex(1); }
  static QString shown(QWidget* form, const char* label) {
    return form->findChild<QLabel*>(QString::fromLatin1(label))->text();
  }
  static void waitForRaw(QWidget* form, int raw) {
    ASSERT_TRUE(waitFor([&] { return live(form).hasReading() && live(form).raw() == raw; })) << "raw " << raw;
  }

  // Runs `steps` on a new sensor's form and OK.
  void newSensor(const std::function<void(QWidget*)>& steps) {
    BrowseWindow browse(sensorBrowse());
    ModalScript script;
    script.then([&](QWidget* form) {
      steps(form);
      if (form->isVisible()) click(form, "OK");
    });
    browse.insertRecord();
  }

  tables::Record sensorNamed(const QString& name) {
    tables::TableAccess& t = table("Sensor");
    EXPECT_TRUE(t.open());
    t.record().clear();
    t.record().setText(t.field(u"SEN:SENSORDESCR"), name);
    EXPECT_TRUE(t.fetch(t.key(u"SEN:SensorDescrKey"))) << name.toStdString();
    tables::Record copy = t.record();
    t.close();
    return copy;
  }
  std::vector<tables::Record> logRows() {
    std::vector<tables::Record> rows;
    tables::TableAccess& t = table("SensorLog");
    EXPECT_TRUE(t.open());
    t.setOrder(nullptr);
    while (t.next()) rows.push_back(t.record());
    t.close();
    return rows;
  }
  static QString text(const tables::Record& r, const char* field) {
    return r.text(r.table().field(QString::fromLatin1(field)));
  }

  // The known mass on the nine places, each for twelve blocks of 51 frames; the offsets typed
  // and the calibration started before the stream. Returns the sound cues given.
  int calibratePlatform(QWidget* form, uint64_t leftWaiting = 0) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Platform"));
    chooseType(form, kSensorForcePlatform);
    const char* offsets[] = {"OffsetPA", "OffsetPB", "OffsetPC", "OffsetPD"};
    for (int i = 0; i < 4; ++i) enter(form, offsets[i], QString::number(kPlatformOffsets[size_t(i)]));
    type(form, "PlatformLoad", QString::number(kPlatformLoadKg));
    const int before = SoundCues::requested();
    calibrationTab(form);
    click(form, "AutoCalibration");
    EXPECT_TRUE(unit_->waitUntilFinished(20s));
    EXPECT_TRUE(readAllFrames(form, leftWaiting));
    const int cues = SoundCues::requested() - before;
    // The last frame carries no load: "Load = 0" takes its cells, not a block's means.
    click(form, "PlatformZero");
    return cues;
  }

  kinovar::testing::SteppingClock clock_;
  std::unique_ptr<unitsim::SimulatedUnit> unit_;
};

// The list says each sensor's type and whether it is the default in words, and the form labels its
// list of types.
TEST_F(SensorRegister, TheListSaysTypeAndDefaultInWordsAndTheFormLabelsItsTypes) {
  store("Sensor", [](tables::Record& r) {
    r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Force A"));
    r.set(u"SEN:SENSORTYPE", kSensorForce);
    r.set(u"SEN:DEFAULT", uint8_t(1));
  });
  store("Sensor", [](tables::Record& r) {
    r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Encoder lineare 1"));
    r.set(u"SEN:SENSORTYPE", kSensorLinearEncoder);
  });
  BrowseWindow browse(sensorBrowse());
  QAbstractItemModel& model = browse.model();
  ASSERT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Type"));
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Default"));
  QStringList rows;
  for (int r = 0; r < model.rowCount(); ++r)
    rows << model.index(r, 0).data().toString().trimmed() + u'|' + model.index(r, 1).data().toString() + u'|' +
                model.index(r, 2).data().toString();
  EXPECT_EQ(rows, QStringList({QStringLiteral("Encoder lineare 1|Linear Encoder|"), QStringLiteral("Force A|Force|Yes")}));
  // The name column is as wide as its names, not as its short title.
  auto* list = browse.findChild<QTableView*>(QStringLiteral("Browse"));
  ASSERT_TRUE(list);
  EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance(QStringLiteral("Encoder lineare 1")));
  ModalScript script;
  script.then([&](QWidget* form) {
    auto* types = form->findChild<QListWidget*>(QStringLiteral("SensorType"));
    ASSERT_TRUE(types);
    QStringList labels;
    for (QLabel* label : form->findChildren<QLabel*>())
      if (label->buddy() == types) labels << label->text();
    EXPECT_EQ(labels, QStringList{QStringLiteral("Type:")});
    click(form, "Cancel");
  });
  browse.insertRecord();
}

// The type column is as wide as the types in the language shown ("Kraftmessplatte" under "Art"),
// also for sensors registered after the list opened empty, while the default's column, the last,
// takes what is left: no type ends in "…".
TEST_F(SensorRegister, TheTypeColumnShowsTheTypesWholeInEveryLanguage) {
  kinovar::testing::ShippedLanguage language(home_.root());
  ASSERT_TRUE(language.installed());
  const std::pair<const char*, int> sensors[] = {{"Schwungrad-Geber", kSensorRotaryEncoder}, {"Platte 1", kSensorForcePlatform}};
  for (int id : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(id);
    language.load(id);
    BrowseWindow browse(sensorBrowse());
    browse.show();
    QApplication::processEvents();
    if (browse.model().rowCount() == 0)
      for (const auto& [name, type] : sensors)
        store("Sensor", [name, type](tables::Record& r) {
          r.setText(r.table().field(u"SEN:SENSORDESCR"), QString::fromLatin1(name));
          r.set(u"SEN:SENSORTYPE", type);
        });
    auto* list = browse.findChild<QTableView*>(QStringLiteral("Browse"));
    auto* tabs = browse.findChild<QTabBar*>(QStringLiteral("CurrentTab"));
    ASSERT_TRUE(list && tabs);
    for (int tab : {1, 0}) {
      tabs->setCurrentIndex(tab);
      QApplication::processEvents();
      ASSERT_EQ(browse.model().rowCount(), 2);
      for (int r = 0; r < browse.model().rowCount(); ++r) {
        const QString type = browse.model().index(r, 1).data().toString();
        EXPECT_GE(list->columnWidth(1), list->fontMetrics().horizontalAdvance(type) + 6) << type.toStdString();
      }
    }
    browse.close();
  }
}

// The registers' printed lists cut none of their texts in any language.
TEST_F(SensorRegister, TheRegistersPrintedListsCutNoTextInAnyLanguage) {
  kinovar::testing::ShippedLanguage language(home_.root());
  ASSERT_TRUE(language.installed());
  for (int id = 0; id <= 5; ++id) {  // English, then the five translations
    if (id > 0) language.load(id);
    SCOPED_TRACE(id);
    using kinovar::testing::PrintedWhole;
    EXPECT_EQ(kinovar::testing::textsNotPrintedWhole(sensorLogLayout(), PrintedWhole::Shrunk), QStringList());
    EXPECT_EQ(kinovar::testing::textsNotPrintedWhole(machineListLayout(), PrintedWhole::Shrunk), QStringList());
  }
}

// Each type's plain fields: those the type uses take typing, the others are greyed, not entries
// that look open and ignore what is typed (a linear encoder's gain).
TEST_F(SensorRegister, EachTypeOpensOnlyThePlainFieldsItUses) {
  const char* const fields[] = {"SEN:GAIN", "SEN:OFFSET", "SEN:ENCODERTICKSREV", "SEN:ENCODERTICKSMETER"};
  const struct {
    int type;
    QStringList used;
  } cases[] = {
      {kSensorAngle, {QStringLiteral("SEN:GAIN"), QStringLiteral("SEN:OFFSET")}},
      {kSensorForce, {QStringLiteral("SEN:GAIN"), QStringLiteral("SEN:OFFSET")}},
      {kSensorRotaryEncoder, {QStringLiteral("SEN:ENCODERTICKSREV")}},
      {kSensorLinearEncoder, {QStringLiteral("SEN:ENCODERTICKSMETER")}},
      {kSensorAccelerometer, {QStringLiteral("SEN:GAIN"), QStringLiteral("SEN:OFFSET")}},
  };
  BrowseWindow browse(sensorBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    for (const auto& c : cases) {
      chooseType(form, c.type);
      for (const char* field : fields) {
        auto* entry = form->findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_TRUE(entry) << field;
        const bool used = c.used.contains(QString::fromLatin1(field));
        EXPECT_EQ(entry->isEnabled(), used) << "type " << c.type << ' ' << field;
        EXPECT_EQ(entry->isReadOnly(), !used) << "type " << c.type << ' ' << field;
      }
    }
    click(form, "Cancel");
  });
  browse.insertRecord();
}

TEST_F(SensorRegister, AngleSensorCalibratedAt90And180Degrees) {
  connectUnit("sensor_angle.txt", 4);
  newSensor([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding a Sensor Record"));
    type(form, "SEN:SENSORDESCR", QStringLiteral("Knee angle"));
    chooseType(form, kSensorAngle);
    calibrationTab(form);
    waitForRaw(form, 1000);
    click(form, "Button90");
    waitForRaw(form, 1900);
    click(form, "Button180");
    EXPECT_EQ(textOf(form, "SEN:GAIN"), QStringLiteral("0.100000"));
    EXPECT_EQ(textOf(form, "SEN:OFFSET"), QStringLiteral("100.00"));
    // Half way the sensor reads 1450: (1450 - 100) x 0.1 degrees.
    waitForRaw(form, 1450);
    EXPECT_EQ(shown(form, "ANGLE"), QStringLiteral("135.0"));
  });
  const tables::Record sensor = sensorNamed(QStringLiteral("Knee angle"));
  EXPECT_EQ(sensor.get<int>(u"SEN:SENSORTYPE"), 1);
  EXPECT_FLOAT_EQ(sensor.get<float>(u"SEN:GAIN"), 0.1f);
  EXPECT_FLOAT_EQ(sensor.get<float>(u"SEN:OFFSET"), 100.0f);
  const std::vector<tables::Record> log = logRows();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(text(log[0], "SEL:SENSORTYPE"), QStringLiteral("1"));
  EXPECT_EQ(text(log[0], "SEL:SENSORDESCR"), QStringLiteral("Knee angle"));
  EXPECT_FLOAT_EQ(log[0].get<float>(u"SEL:GAIN"), 0.1f);
  EXPECT_FLOAT_EQ(log[0].get<float>(u"SEL:OFFSET"), 100.0f);
  EXPECT_EQ(log[0].get<int>(u"SEL:ENCODERTICKSREV"), 0);
  EXPECT_EQ(log[0].get<int>(u"SEL:DATE"), daytime::today());
  // The unit was started as model 4 starts, and stopped when the form closed.
  const std::vector<uint8_t> sent = unit_->received();
  const std::vector<uint8_t> start{'J', 'K', 'm', 'n', 'F', 'H', 'I', 9, 'A', 'B', 'C'};
  EXPECT_NE(std::search(sent.begin(), sent.end(), start.begin(), start.end()), sent.end());
  EXPECT_TRUE(waitFor([&] { return unit_->state().stream == 'I'; }));
}

TEST_F(SensorRegister, EqualReadingsAreRefusedAndNothingIsStored) {
  connectUnit("sensor_angle.txt", 4);
  newSensor([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Elbow"));
    chooseType(form, kSensorAngle);
    calibrationTab(form);
    waitForRaw(form, 1000);
    click(form, "Button90");
    click(form, "Button180");  // the same reading: no tick came between
    ASSERT_FALSE(prompts_.shown().empty());
    EXPECT_TRUE(prompts_.shown().back().text.startsWith(QStringLiteral("The readings at 90 and 180 degrees are equal")));
    EXPECT_EQ(textOf(form, "SEN:GAIN"), QStringLiteral("0.000000"));
  });
  const tables::Record sensor = sensorNamed(QStringLiteral("Elbow"));
  EXPECT_TRUE(std::isfinite(sensor.get<double>(u"SEN:GAIN")));
  EXPECT_EQ(sensor.get<double>(u"SEN:GAIN"), 0.0);
}

TEST_F(SensorRegister, ForceSensorFromNoLoadAndTenKilograms) {
  connectUnit("sensor_force.txt", 2);
  newSensor([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Load cell"));
    chooseType(form, kSensorForce);
    calibrationTab(form);
    click(form, "ForceZero");  // before any reading: said so, nothing taken
    EXPECT_TRUE(prompts_.shown().back().text.startsWith(QStringLiteral("No reading has come from the unit")));
    waitForRaw(form, 500);
    click(form, "ForceZero");
    waitForRaw(form, 1481);
    click(form, "ForceLoad");  // no calibration load typed
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Type the calibration load first."));
    type(form, "CalibrationLoad", QStringLiteral("10"));
    click(form, "ForceLoad");
    // 10 kg x 9.81 over 1481 - 500 counts.
    EXPECT_EQ(textOf(form, "SEN:GAIN"), QStringLiteral("0.100000"));
    waitForRaw(form, 500);
    waitForRaw(form, 1481);
    EXPECT_EQ(shown(form, "FORCE"), QStringLiteral("10.00"));
  });
  const tables::Record sensor = sensorNamed(QStringLiteral("Load cell"));
  EXPECT_FLOAT_EQ(sensor.get<float>(u"SEN:GAIN"), 0.1f);
  EXPECT_FLOAT_EQ(sensor.get<float>(u"SEN:OFFSET"), 500.0f);
  // Choosing the force type set both analogue inputs to force.
  EXPECT_EQ(unit_->state().analogue1, 2);
  EXPECT_EQ(unit_->state().analogue2, 2);
}

TEST_F(SensorRegister, AccelerometerUpAndDownOnInputTwo) {
  connectUnit("sensor_accelerometer.txt", 3);
  newSensor([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Accelerometer 2"));
    chooseType(form, kSensorAccelerometer);
    calibrationTab(form);
    form->findChild<QRadioButton*>(QStringLiteral("AccelerometerChannel2"))->click();
    waitForRaw(form, 2000);
    click(form, "AccelerometerUp");
    waitForRaw(form, 1000);
    click(form, "AccelerometerDown");
  });
  const tables::Record sensor = sensorNamed(QStringLiteral("Accelerometer 2"));
  EXPECT_FLOAT_EQ(sensor.get<float>(u"SEN:GAIN"), float(2 * 9.81 / 1000));
  EXPECT_FLOAT_EQ(sensor.get<float>(u"SEN:OFFSET"), 2000.0f);
  EXPECT_EQ(unit_->state().analogue2, 5);
}

// The encoder turns forward across the counter's wrap and back across it: 1,000 counts
// backwards in all, read as a positive count.
TEST_F(SensorRegister, RotaryEncoderBackAndForthAcrossTheWrap) {
  connectUnit("sensor_encoder.txt", 4, true);
  newSensor([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Wheel"));
    chooseType(form, kSensorRotaryEncoder);
    calibrationTab(form);
    click(form, "RotaryStart");
    ASSERT_TRUE(unit_->waitUntilFinished(30s));
    ASSERT_TRUE(readAllFrames(form));
    EXPECT_EQ(live(form).encoderSteps(), -1000);
    click(form, "RotaryStop");
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Set revolutions first"));
    type(form, "SetRevs", QStringLiteral("0.5"));
    click(form, "RotaryStop");
  });
  EXPECT_EQ(sensorNamed(QStringLiteral("Wheel")).get<int>(u"SEN:ENCODERTICKSREV"), 2000);
  const std::vector<tables::Record> log = logRows();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].get<int>(u"SEL:ENCODERTICKSREV"), 2000);
}

TEST_F(SensorRegister, LinearEncoderOnTheSerialUnit) {
  connectUnit("sensor_encoder.txt", 1, true);
  newSensor([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Bar"));
    chooseType(form, kSensorLinearEncoder);
    type(form, "SetDisplacement", QStringLiteral("10"));
    calibrationTab(form);
    ASSERT_TRUE(unit_->waitUntilFinished(30s));
    ASSERT_TRUE(readAllFrames(form, 2));
    click(form, "LinearStop");
    // 1,000 counts over 10 cm. The live displacement followed the stored count, still 0.
    EXPECT_EQ(textOf(form, "SEN:ENCODERTICKSMETER"), QStringLiteral("10000"));
  });
  EXPECT_TRUE(waitFor([&] { return unit_->state().serialMode.empty(); }));  // stopped when the form closed
  EXPECT_EQ(sensorNamed(QStringLiteral("Bar")).get<uint32_t>(u"SEN:ENCODERTICKSMETER"), 10000u);
  EXPECT_EQ(logRows().at(0).get<int>(u"SEL:ENCODERTICKSREV"), 10000);
}

TEST_F(SensorRegister, FittsPadOnFormatGOfModel5) {
  connectUnit("sensor_fitts.txt", 5);
  newSensor([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Pad 1"));
    chooseType(form, kSensorFittsPad);
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("FittsHint"))->isVisibleTo(form));
    calibrationTab(form);
    waitForRaw(form, 3400);
    click(form, "PadMax");
    click(form, "PadMin");  // the same reading as Max
    EXPECT_TRUE(prompts_.shown().back().text.startsWith(QStringLiteral("The readings at Max and Min are equal")));
    waitForRaw(form, 1000);
    click(form, "PadMin");
    waitForRaw(form, 2210);
    EXPECT_EQ(shown(form, "PADPOSITION"), QStringLiteral("2.5"));  // 0.5 shows as 2.5
    waitForRaw(form, 3500);
    EXPECT_EQ(shown(form, "PADPOSITION"), QStringLiteral("0.0"));  // beyond Max
    waitForRaw(form, 3400);
    EXPECT_EQ(shown(form, "PADPOSITION"), QStringLiteral("58.0"));
  });
  const tables::Record pad = sensorNamed(QStringLiteral("Pad 1"));
  EXPECT_EQ(pad.get<int>(u"SEN:OFFSETP", 0), 3400);
  EXPECT_EQ(pad.get<int>(u"SEN:OFFSETP", 1), 1000);
  EXPECT_EQ(unit_->state().format, 'G');
}

TEST_F(SensorRegister, PlatformAutoCalibrationOnNinePlaces) {
  connectUnit("sensor_platform.txt", 6, true);
  int cues = 0;
  newSensor([&](QWidget* form) {
    cues = calibratePlatform(form);
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("Marker"))->isVisible());
  });
  EXPECT_EQ(cues, 10);  // one at each place, one when solved
  const tables::Record platform = sensorNamed(QStringLiteral("Platform"));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(platform.get<double>(u"SEN:GAINP", i), kPlatformGains[size_t(i)], 1e-6) << i;
    EXPECT_EQ(platform.get<double>(u"SEN:OFFSETP", i), kPlatformOffsets[size_t(i)]) << i;
  }
  // A platform's log row carries its plain gain and offset, not the cell gains.
  EXPECT_EQ(logRows().at(0).get<double>(u"SEL:GAIN"), 0.0);
}

TEST_F(SensorRegister, PlatformOnTheSerialUnit) {
  connectUnit("sensor_platform.txt", 1, true);
  newSensor([&](QWidget* form) { calibratePlatform(form, 1); });
  const tables::Record platform = sensorNamed(QStringLiteral("Platform"));
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(platform.get<double>(u"SEN:GAINP", i), kPlatformGains[size_t(i)], 1e-6) << i;
}

TEST_F(SensorRegister, AutoCalibrationNeverStartsWithoutLoad) {
  connectUnit("sensor_platform.txt", 6, true);
  newSensor([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Platform"));
    chooseType(form, kSensorForcePlatform);
    calibrationTab(form);
    click(form, "AutoCalibration");
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Type the calibration load first."));
  });
  EXPECT_EQ(sensorNamed(QStringLiteral("Platform")).get<double>(u"SEN:GAINP", 0), 0.0);
}

TEST_F(SensorRegister, OneDefaultPerType) {
  store("Sensor", [](tables::Record& r) {
    r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Cell A"));
    r.set(u"SEN:SENSORTYPE", int32_t(kSensorForce));
    r.set(u"SEN:DEFAULT", 1);
  });
  newSensor([&](QWidget* form) {
    auto* box = form->findChild<QCheckBox*>(QStringLiteral("SEN:DEFAULT"));
    type(form, "SEN:SENSORDESCR", QStringLiteral("Cell B"));
    chooseType(form, kSensorAngle);
    EXPECT_TRUE(box->isEnabled());
    box->click();
    EXPECT_TRUE(box->isChecked());
    chooseType(form, kSensorForce);  // Cell A is the force default: the tick goes
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
  });
  EXPECT_EQ(sensorNamed(QStringLiteral("Cell B")).get<int>(u"SEN:DEFAULT"), 0);
}

TEST_F(SensorRegister, ARefusedDuplicateWritesNoLogRow) {
  store("Sensor", [](tables::Record& r) { r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Knee angle")); });
  BrowseWindow browse(sensorBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("KNEE ANGLE"));
    chooseType(form, kSensorAngle);
    click(form, "OK");
    EXPECT_TRUE(form->isVisible());
    prompts_.then(ButtonNo);
    click(form, "Cancel");
  });
  browse.insertRecord();
  EXPECT_EQ(prompts_.shown().front().title, QStringLiteral("Duplicate Key Error"));
  EXPECT_TRUE(logRows().empty());
}

// A pad never calibrated (Max = Min) would only be refused by the tapping test: OK refuses it and
// says where its levels are set.
TEST_F(SensorRegister, APadWithEqualLevelsIsRefusedAtOk) {
  BrowseWindow browse(sensorBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Pad 1"));
    chooseType(form, kSensorFittsPad);
    click(form, "OK");
    EXPECT_TRUE(form->isVisible());
    ASSERT_FALSE(prompts_.shown().empty());
    EXPECT_EQ(prompts_.shown().back().text,
              QStringLiteral("The pad's contact and reference levels are equal: on the tab Sensor calibration, press Max "
                             "while the pad is touched and Min while it is free."));
    prompts_.then(ButtonNo);
    click(form, "Cancel");
  });
  browse.insertRecord();
  tables::TableAccess& sensors = table("Sensor");
  ASSERT_TRUE(sensors.open());
  EXPECT_EQ(sensors.records(), 0);
  sensors.close();
  EXPECT_TRUE(logRows().empty());
}

TEST_F(SensorRegister, WhileATestHoldsTheLinkTheFormSendsAndReadsNothing) {
  connectUnit("sensor_force.txt", 2);
  newSensor([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Load cell"));
    {
      LinkHold test(LinkHold::Kind::Test, "TestForcePlatform");
      chooseType(form, kSensorForce);
      calibrationTab(form);
      pause(600);
      EXPECT_FALSE(live(form).hasReading());
      EXPECT_TRUE(unit_->received().empty());
      ASSERT_EQ(prompts_.shown().size(), 1u);  // said once
      EXPECT_EQ(prompts_.shown()[0].text, QString::fromLatin1(kLinkHeldByTestText));
    }
    // The test ended: the form sets the unit up again and reads.
    waitForRaw(form, 500);
  });
  EXPECT_EQ(prompts_.shown().size(), 1u);
}

TEST_F(SensorRegister, ViewingSendsNothing) {
  store("Sensor", [](tables::Record& r) {
    r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Cell A"));
    r.set(u"SEN:SENSORTYPE", int32_t(kSensorForce));
  });
  connectUnit("sensor_force.txt", 2);
  tables::TableAccess& sensors = table("Sensor");
  ASSERT_TRUE(sensors.open());
  sensors.setOrder(nullptr);
  ASSERT_TRUE(sensors.next());
  context_.request = Request::View;
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("View Record"));
    EXPECT_FALSE(form->findChild<QListWidget*>(QStringLiteral("SensorType"))->isEnabled());
    calibrationTab(form);
    pause(300);
    click(form, "Cancel");
  });
  UpdateSensor();
  sensors.close();
  EXPECT_TRUE(unit_->received().empty());
  EXPECT_TRUE(logRows().empty());
}

TEST_F(SensorRegister, PvmCalSolvesTwoSensorsUnderOneLoad) {
  newSensor([&](QWidget* form) {
    type(form, "SEN:SENSORDESCR", QStringLiteral("Pair"));
    click(form, "Try");
    click(form, "CalcGains");
    // The least-squares gains, from the 2 x 2 normal equations of the five rows.
    const double a[5][2] = {{11000, 11000}, {13000, 9000}, {2000, 20000}, {3000, 19000}, {5000, 17000}};
    double aa = 0, ab = 0, bb = 0, ay = 0, by = 0;
    for (const auto& row : a) {
      aa += row[0] * row[0], ab += row[0] * row[1], bb += row[1] * row[1];
      ay += row[0] * 53.955, by += row[1] * 53.955;
    }
    const double det = aa * bb - ab * ab;
    EXPECT_NEAR(form->findChild<QLabel*>(QStringLiteral("PvmGainA"))->text().toDouble(), (ay * bb - by * ab) / det, 1e-6);
    EXPECT_NEAR(form->findChild<QLabel*>(QStringLiteral("PvmGainB"))->text().toDouble(), (aa * by - ab * ay) / det, 1e-6);
  });
  // The example: load 5.5 kg, offsets 9000 and 11000, five pairs of readings.
  ASSERT_EQ(prompts_.shown().size(), 3u);
  EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("11000 11000 13000 9000 2000 20000 3000 19000 5000 17000"));
  EXPECT_EQ(prompts_.shown()[1].text, QStringLiteral("53.955 53.955 53.955 53.955 53.955"));
  EXPECT_EQ(prompts_.shown()[2].text, QStringLiteral("0"));
  // Nothing of it is stored in the sensor.
  EXPECT_EQ(sensorNamed(QStringLiteral("Pair")).get<double>(u"SEN:GAIN"), 0.0);
}

TEST_F(SensorRegister, TheLogStartsOnAThreadOfItsOwn) {
  provideRegisterWindows();
  BrowseWindow browse(sensorBrowse());
  click(&browse, "BrowseSensorLog");
  const QList<QWidget*> threads = WindowEntryPoints::threadWindows();
  ASSERT_EQ(threads.size(), 1);
  EXPECT_EQ(threads[0]->objectName(), QStringLiteral("BrowseSensorLog"));
  WindowEntryPoints::closeThreadWindows();
}

// A three-page calibration history: each page ends with the average, largest and smallest
// values of every row printed up to its end, worked out here from the rows themselves.
TEST_F(SensorRegister, TheHistoryEndsEveryPageWithFiguresSoFar) {
  struct Row {
    QString sensor;
    double gain, offset;
    int pulses;
  };
  std::vector<Row> rows;
  for (int i = 0; i < 120; ++i)
    rows.push_back({QStringLiteral("Sensor %1").arg(char('A' + i % 4)), 0.01 + 0.00037 * ((i * 37) % 101),
                    100 + (i * 53) % 997 - 400.25, (i % 3) ? 0 : 1000 + 7 * i});
  for (const Row& row : rows)
    store("SensorLog", [&](tables::Record& r) {
      r.set(u"SEL:DATE", 80000);
      r.set(u"SEL:TIME", 360000);
      r.setText(r.table().field(u"SEL:SENSORTYPE"), QStringLiteral("2"));
      r.setText(r.table().field(u"SEL:SENSORDESCR"), row.sensor);
      r.set(u"SEL:GAIN", row.gain);
      r.set(u"SEL:OFFSET", row.offset);
      r.set(u"SEL:ENCODERTICKSREV", row.pulses);
    });
  // The report's order: by sensor description, in stored order within one.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.sensor < b.sensor; });
  report::ReportDocument document;
  report::ReportRun::setObserver([&](const QString&, const report::ReportDocument& seen) { document = seen; });
  report::ReportRun::writePdfInstead(home_.path(QStringLiteral("pdf")));
  ReportSensorLog();
  report::ReportRun::writePdfInstead({});
  report::ReportRun::setObserver({});
  ASSERT_EQ(document.pages.size(), 3u);
  const QString date = formatPicture(u"@D6", 80000);
  size_t printed = 0;
  for (const report::ReportPage& page : document.pages) {
    const int lines = int(page.texts().count(date));
    printed += size_t(lines);
    double sumGain = 0;
    float maxGain = -1e9f, minGain = 1e9f;
    double sumOffset = 0, maxOffset = -1e9, minOffset = 1e9;
    double sumPulses = 0;
    int maxPulses = 0, minPulses = 1 << 30;
    for (size_t i = 0; i < printed; ++i) {
      const float gain = float(rows[i].gain);  // stored as a 4-byte real
      sumGain += gain;
      maxGain = std::max(maxGain, gain);
      minGain = std::min(minGain, gain);
      sumOffset += float(rows[i].offset);
      maxOffset = std::max(maxOffset, double(float(rows[i].offset)));
      minOffset = std::min(minOffset, double(float(rows[i].offset)));
      sumPulses += rows[i].pulses;
      maxPulses = std::max(maxPulses, rows[i].pulses);
      minPulses = std::min(minPulses, rows[i].pulses);
    }
    const auto expect = [&](const char* title, double gain, int gainDecimals, double offset, double pulses) {
      const QString line = QStringLiteral("%1 %2 %3 %4")
                               .arg(QString::fromLatin1(title), QString::number(gain, 'f', gainDecimals),
                                    QString::number(offset, 'f', 2), QString::number(std::llround(pulses)));
      EXPECT_TRUE(page.texts().join(u' ').contains(line)) << line.toStdString() << "\n" << page.texts().join(u' ').toStdString();
    };
    expect("Average", sumGain / double(printed), 5, sumOffset / double(printed), sumPulses / double(printed));
    expect("Max", maxGain, 2, maxOffset, maxPulses);
    expect("Min", minGain, 2, minOffset, minPulses);
  }
  EXPECT_EQ(printed, rows.size());
  // The page header names the sensor of the first row on its page.
  EXPECT_TRUE(document.pages[1].texts().contains(rows[size_t(document.pages[0].texts().count(date))].sensor));
}

}  // namespace
}  // namespace kinovar::registers::testing
