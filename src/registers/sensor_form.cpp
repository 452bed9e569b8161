#include "registers/sensor_form.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "browse_form/form_entries.h"
#include "presenters/number_field.h"
#include "browse_form/record_form.h"
#include "core/day_time.h"
#include "core/picture.h"
#include "link/link_outcome.h"
#include "link/link_plan.h"
#include "link/unit_commands.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "registers/sensor_types.h"
#include "shell/window_entry_points.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"

namespace kinovar::registers {

using namespace browse_form;

namespace {

Q_LOGGING_CATEGORY(sensorStreamLog, "kinovar.sensor.stream", QtWarningMsg)

using tables::Record;

const QString kGeneral = QStringLiteral("General");

// What each type shows and sends when it is chosen.
struct TypeShape {
  const char* name;
  const char* group;     // its calibration group
  const char* editable;  // the plain field(s) it may change
  uint8_t analogue;      // the sensor kind of analogue inputs 1 and 2; 0 sends nothing
};

const TypeShape kTypes[] = {
    {"Angle", "AngleCalibration", "GainOffset", 0},
    {"Force", "ForceCalibration", "GainOffset", 2},
    {"Rotary Encoder", "RotaryCalibration", "SEN:ENCODERTICKSREV", 0},
    {"Linear Encoder", "LinearCalibration", "SEN:ENCODERTICKSMETER", 0},
    {"Accelerometer", "AccelerometerCalibration", "GainOffset", 5},
    {"Force Platform", "PlatformCalibration", "", 2},
    {"Fitts Pad", "FittsPad", "", 0},
};

const TypeShape* shapeOf(int type) { return type >= 1 && type <= 7 ? &kTypes[type - 1] : nullptr; }

}  // namespace

const char* sensorTypeName(int type) {
  const TypeShape* shape = shapeOf(type);
  return shape ? shape->name : "";
}

namespace {


// Whether `type` may have this sensor as its default: no other sensor of the type is one.
bool defaultAllowed(int type, int64_t ownRow) {
  tables::TableAccess alias(*tables::Dictionary::instance().table(u"SensorAlias"), ThreadContext::current());
  if (!alias.open()) return true;
  bool taken = false;
  alias.scan([&](Record& other) {
    taken = other.rowId != ownRow && other.get<int32_t>(u"SEA:SENSORTYPE") == type && other.get<int>(u"SEA:DEFAULT") == 1;
    return !taken;
  });
  alias.close();
  return !taken;
}

}  // namespace

SensorForm::SensorForm(RecordForm& form) : QObject(&form), form_(form) {
  setObjectName(QStringLiteral("SensorForm"));
  live_.onAutoStep = [this](const PlatformAutoCalibration::Step& step) { showMarker(step); };
  // The live values are sums of encoder steps (true across a gap) and block means, which a gap does
  // not bias; what the line lost is logged as the test windows log it.
  reader_.watchGaps([](const StreamGap& gap) {
    qCWarning(sensorStreamLog).noquote() << "UpdateSensor stream gap:" << QString::fromStdString(describe(gap));
  });
}

SensorForm::~SensorForm() {
  // The form stops the unit it started, unless a test has taken the link meanwhile.
  if (unitStarted_ && form_.request() != Request::View && link_.ask().granted) ResetUnit();
}

SensorForm* SensorForm::build(RecordForm& form) {
  auto* sensor = new SensorForm(form);
  sensor->buildGeneral();
  sensor->buildCalibration();
  sensor->buildPvm();
  sensor->timer_ = new QTimer(sensor);
  sensor->timer_->setInterval(kTimerMs);
  connect(sensor->timer_, &QTimer::timeout, sensor, &SensorForm::tick);
  auto* sheet = form.findChild<QTabWidget*>(QStringLiteral("Sheet"));
  connect(sheet, &QTabWidget::currentChanged, sensor, &SensorForm::startUnit);
  return sensor;
}

Record& SensorForm::record() const { return form_.record(); }

SensorValues SensorForm::values() const {
  const Record& r = record();
  SensorValues v;
  v.type = r.get<int32_t>(u"SEN:SENSORTYPE");
  v.gain = r.get<double>(u"SEN:GAIN");
  v.offset = r.get<double>(u"SEN:OFFSET");
  for (int i = 0; i < 4; ++i) {
    v.offsetP[size_t(i)] = r.get<double>(u"SEN:OFFSETP", i);
    v.gainP[size_t(i)] = r.get<double>(u"SEN:GAINP", i);
  }
  v.ticksPerRevolution = r.get<int32_t>(u"SEN:ENCODERTICKSREV");
  v.ticksPerMetre = r.get<uint32_t>(u"SEN:ENCODERTICKSMETER");
  return v;
}

std::optional<double> SensorForm::typedNumber(const QString& name, bool take) const {
  auto* entry = form_.findChild<QLineEdit*>(name);
  if (!entry) return 0.0;
  const std::optional<double> number = ownEntryNumber(*entry);
  if (!number && take) {
    tellOwnEntryRefusal(*entry);
    entry->setFocus();
    entry->selectAll();
  }
  return number;
}

// ---- The General tab --------------------------------------------------------------------------

void SensorForm::buildGeneral() {
  const bool editable = form_.request() != Request::View;
  types_ = new QListWidget;
  types_->setObjectName(QStringLiteral("SensorType"));
  types_->setMaximumHeight(130);
  for (const TypeShape& type : kTypes) types_->addItem(translated(type.name));
  form_.addControl(kGeneral, translated("Type:"), types_, 0);
  connect(types_, &QListWidget::currentRowChanged, this, [this](int row) { chooseType(row + 1); });

  auto* defaultBox = new QWidget;
  defaultBox->setObjectName(QStringLiteral("DefaultBox"));
  auto* lines = new QVBoxLayout(defaultBox);
  lines->setContentsMargins(0, 0, 0, 0);
  default_ = new QCheckBox(QStringLiteral("Default"));
  default_->setObjectName(QStringLiteral("SEN:DEFAULT"));
  lines->addWidget(default_);
  lines->addWidget(new QLabel(QStringLiteral("Note that only one default sensor of each type can be selected")));
  form_.addControl(kGeneral, QString(), defaultBox, 1);
  connect(default_, &QCheckBox::clicked, this, [this](bool ticked) {
    form_.changeRecord([ticked](Record& r) { r.set(u"SEN:DEFAULT", ticked ? 1 : 0); });
  });

  auto* cells = new QGroupBox;
  cells->setObjectName(QStringLiteral("PlatformFields"));
  auto* grid = new QGridLayout(cells);
  grid->addWidget(new QLabel(QStringLiteral("Gain")), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Offset")), 0, 2);
  for (int i = 0; i < 4; ++i) {
    const QString cell(QChar(u'A' + i));
    grid->addWidget(new QLabel(cell), i + 1, 0);
    cellGains_[size_t(i)] = makeNumberEntry(QStringLiteral("GainP") + cell, QStringLiteral("@n-14.6"));
    cellOffsets_[size_t(i)] = makeNumberEntry(QStringLiteral("OffsetP") + cell, QStringLiteral("@n-12.2"));
    setFieldCaption(cellGains_[size_t(i)], translated("Gain") + u' ' + cell);
    setFieldCaption(cellOffsets_[size_t(i)], translated("Offset") + u' ' + cell);
    grid->addWidget(cellGains_[size_t(i)], i + 1, 1);
    grid->addWidget(cellOffsets_[size_t(i)], i + 1, 2);
    for (auto [entry, field] : {std::pair{cellGains_[size_t(i)], u"SEN:GAINP"}, std::pair{cellOffsets_[size_t(i)], u"SEN:OFFSETP"}}) {
      entry->setReadOnly(!editable);
      // Taken when the entry is left, as the record's own entries are; text that is no number is
      // told and refused by OK.
      connect(entry, &QLineEdit::textEdited, this, [this] { form_.markChanged(); });
      connect(entry, &QLineEdit::editingFinished, this, [this, entry, field, i] {
        if (const std::optional<double> number = ownEntryNumber(*entry)) record().set(QStringView(field), *number, i);
        else if (entry->isModified()) tellOwnEntryRefusal(*entry);
      });
    }
  }
  form_.addControl(kGeneral, QString(), cells, form_.rowOf(QStringLiteral("SEN:GAIN")));  // after "Description:"
  auto* hint = new QLabel(QStringLiteral("Select next TAB for calibration.."));
  hint->setObjectName(QStringLiteral("FittsHint"));
  form_.addControl(kGeneral, QString(), hint);
}

void SensorForm::opened() {
  // An existing sensor keeps its type.
  types_->setEnabled(form_.request() == Request::Insert);
  showType();
  checkDefaultAllowed();
  timer_->start();
}

void SensorForm::refreshed() {
  const Record& r = record();
  const QSignalBlocker quiet(types_);
  const int type = r.get<int32_t>(u"SEN:SENSORTYPE");
  types_->setCurrentRow(type >= 1 && type <= 7 ? type - 1 : -1);
  default_->setChecked(r.get<int>(u"SEN:DEFAULT") == 1);
  for (int i = 0; i < 4; ++i) {
    showInEntry(*cellGains_[size_t(i)], r.get<double>(u"SEN:GAINP", i));
    showInEntry(*cellOffsets_[size_t(i)], r.get<double>(u"SEN:OFFSETP", i));
  }
}

void SensorForm::chooseType(int type) {
  form_.changeRecord([type](Record& r) { r.set(u"SEN:SENSORTYPE", std::max(type, 0)); });
  showType();
  checkDefaultAllowed();
  sendTypeCommands();
}

// The controls of the chosen type: its calibration group, the plain fields it may change, the
// platform's fields in place of the plain ones, the pad's hint in place of all.
void SensorForm::showType() {
  const int type = record().get<int32_t>(u"SEN:SENSORTYPE");
  const TypeShape* shape = shapeOf(type);
  const bool editable = form_.request() != Request::View;
  for (const TypeShape& each : kTypes) form_.setControlVisible(QString::fromLatin1(each.group), shape == &each);
  // The live reader follows the channel chosen in the type's own group.
  live_.setChannel(1);
  if (QWidget* group = shape ? form_.control(QString::fromLatin1(shape->group)) : nullptr)
    for (const QRadioButton* radio : group->findChildren<QRadioButton*>())
      if (radio->isChecked()) live_.setChannel(radio->objectName().back().digitValue());
  const bool platform = type == kSensorForcePlatform;
  const bool pad = type == kSensorFittsPad;
  for (const char* field : {"SEN:GAIN", "SEN:OFFSET", "SEN:ENCODERTICKSREV", "SEN:ENCODERTICKSMETER"}) {
    const QString name = QString::fromLatin1(field);
    form_.setControlVisible(name, !platform && !pad);
    const bool mayChange = shape && (QLatin1String(shape->editable) == name ||
                                     (QLatin1String(shape->editable) == QLatin1String("GainOffset") &&
                                      (name == QLatin1String("SEN:GAIN") || name == QLatin1String("SEN:OFFSET"))));
    // A field the type does not use is greyed: read-only alone it looked like an entry that
    // ignored what was typed.
    auto* entry = form_.controlAs<QLineEdit>(name);
    entry->setEnabled(mayChange);
    entry->setReadOnly(!mayChange || !editable);
  }
  for (const char* field : {"SEN:XP", "SEN:ZP", "PlatformFields"}) form_.setControlVisible(QString::fromLatin1(field), platform);
  form_.setControlVisible(QStringLiteral("FittsHint"), pad);
}

// The box is enabled only while no other sensor of the chosen type is the default; a tick the
// type does not allow is cleared.
void SensorForm::checkDefaultAllowed() {
  const int type = record().get<int32_t>(u"SEN:SENSORTYPE");
  const bool allowed = defaultAllowed(type, record().rowId);
  default_->setEnabled(allowed && form_.request() != Request::View);
  if (!allowed && record().get<int>(u"SEN:DEFAULT") == 1) form_.changeRecord([](Record& r) { r.set(u"SEN:DEFAULT", 0); });
}

// ---- The unit ---------------------------------------------------------------------------------

// Whether the form may drive the unit now; the user is told once while a test holds it.
LinkHold::Access SensorForm::askLink() {
  if (form_.request() == Request::View) return {};
  const LinkHold::Access access = link_.ask();
  if (access.tell) tellLinkOutcome(LinkOutcome::HeldByTest);
  return access;
}

void SensorForm::sendTypeCommands() {
  const TypeShape* shape = shapeOf(record().get<int32_t>(u"SEN:SENSORTYPE"));
  if (!shape || shape->analogue == 0 || !askLink().granted) return;
  LinkPlan()
      .command(unitcmd::AnalogueInput1, shape->analogue)
      .command(unitcmd::AnalogueInput2, shape->analogue)
      .run("UpdateSensor sensor kind");
}

void SensorForm::startUnit() {
  unitWanted_ = true;
  if (askLink().granted) setUpUnit();
}

// Resets the unit and starts its stream for the sensor type and the unit model.
void SensorForm::setUpUnit() {
  const int type = record().get<int32_t>(u"SEN:SENSORTYPE");
  const int model = unitLink().kvType;
  reader_.setRule(SensorLive::frameRule(type, model), FrameReader::From::NextPurge);
  live_.restart();
  LinkPlan plan;
  plan.reset();
  if (model == int(UnitModel::Q62x)) {
    if (unitLink().comPort == 0) WindowEntryPoints::call(QStringLiteral("SelectComPort"), &form_);
    if (unitLink().comPort == 0) {
      PromptService::tell(QStringLiteral("Unable to find Kinovar"));
      unitWanted_ = false;  // nothing more until the tabs are switched again
      return;
    }
    if (type == kSensorForcePlatform) plan.text(comtext::Platform);
    else plan.text(comtext::Vuve).text(comtext::SensorSuffix);
  } else {
    plan.openUsb().command(unitcmd::Hello, 0);
    if (model >= int(UnitModel::Q73)) {
      const bool pad = model == int(UnitModel::Q75x) && type == kSensorFittsPad;
      plan.command(unitcmd::FrameFormat, pad ? 'G' : 'F').command(unitcmd::FrameRate, 9);
    }
    plan.command(unitcmd::StreamMode, unitcmd::StreamContinuous);
  }
  plan.run("UpdateSensor start").then(this, [](LinkOutcome outcome) { tellLinkOutcome(outcome); });
  unitStarted_ = true;
}

void SensorForm::tick() {
  if (!unitWanted_) return;
  const LinkHold::Access access = askLink();
  if (!access.granted) return;  // a test holds the link: the values stay as they are
  if (!unitStarted_ || access.resumed) {
    // A test had the link meanwhile and set the unit up for itself.
    sendTypeCommands();
    setUpUnit();
    return;
  }
  if (unitLink().kvType != int(UnitModel::Q62x) && unitLink().unitLinkOpen != 1) return;
  const SensorValues v = values();
  const double load =
      typedNumber(v.type == kSensorForcePlatform ? QStringLiteral("PlatformLoad") : QStringLiteral("CalibrationLoad"), false)
          .value_or(0.0);
  const FrameFormat format = reader_.rule().format;
  reader_.tick([&](std::span<const uint8_t> payload) { live_.feed(payload, format, v, load); });
  showLive();
}

// ---- OK ---------------------------------------------------------------------------------------

// A pad with equal levels tells no touch from none: the tapping test would only refuse it later, and
// a new user would not know where to set them. The test reads the levels as whole numbers.
bool SensorForm::padLevelsApart() const {
  const Record& r = record();
  if (r.get<int32_t>(u"SEN:SENSORTYPE") != kSensorFittsPad) return true;
  if (std::trunc(r.get<double>(u"SEN:OFFSETP", 0)) != std::trunc(r.get<double>(u"SEN:OFFSETP", 1))) return true;
  PromptService::tell(translated("The pad's contact and reference levels are equal: on the tab %1, press Max while the "
                                 "pad is touched and Min while it is free.")
                          .arg(translated("Sensor calibration")));
  return false;
}

// One calibration log row for every OK that wrote the sensor.
void SensorForm::saved() {
  const Record& sensor = record();
  tables::TableAccess& log = tables::TableAccess::of(u"SensorLog");
  if (!log.open()) return;
  Record& row = log.record();
  row.clear();
  const int type = sensor.get<int32_t>(u"SEN:SENSORTYPE");
  // Day and time from one reading: read in turn, a row logged at 23:59:59.99 could take the day
  // before midnight and the time after it.
  const QDateTime now = QDateTime::currentDateTime();
  row.set(u"SEL:DATE", daytime::dayNumber(now.date()));
  row.set(u"SEL:TIME", daytime::hundredths(now.time()));
  row.setText(row.table().field(u"SEL:SENSORTYPE"), QString::number(type));
  row.setText(row.table().field(u"SEL:SENSORDESCR"), sensor.text(sensor.table().field(u"SEN:SENSORDESCR")));
  row.set(u"SEL:GAIN", sensor.get<double>(u"SEN:GAIN"));
  row.set(u"SEL:OFFSET", sensor.get<double>(u"SEN:OFFSET"));
  const double ticks = type == kSensorLinearEncoder   ? sensor.get<double>(u"SEN:ENCODERTICKSMETER")
                       : type == kSensorRotaryEncoder ? sensor.get<double>(u"SEN:ENCODERTICKSREV")
                                                      : 0.0;
  row.set(u"SEL:ENCODERTICKSREV", ticks);
  log.insert(tables::Prompting::Interactive);
  log.close();
}

const SensorLive* sensorLiveOf(const QWidget* form) {
  const auto* sensor = static_cast<const SensorForm*>(form->findChild<QObject*>(QStringLiteral("SensorForm")));
  return sensor ? &sensor->live_ : nullptr;
}

}  // namespace kinovar::registers
