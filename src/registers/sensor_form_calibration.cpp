// The tab "Sensor calibration" of the sensor form: one group per sensor type with its live
// values, its channel and the buttons that calibrate the sensor on the spot. A step the maths
// refuses (two equal readings, a reading equal to the offset, no calibration load, no reading at
// all) says why and stores nothing.
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "browse_form/form_entries.h"
#include "browse_form/record_form.h"
#include "core/picture.h"
#include "platform/prompt.h"
#include "platform/sound_cues.h"
#include "registers/sensor_form.h"
#include "tables/record.h"
#include "presenters/window_translator.h"

namespace kinovar::registers {

namespace {

using tables::Record;

// Title of the tab that buildCalibration adds every calibration group to.
const QString kCalibration = QStringLiteral("Sensor calibration");
// Sound played by showMarker when an auto-calibration step asks for the start cue.
const QString kStartCue = QStringLiteral("snd\\stag.wav");

// Makes a read-only live figure that starts at "0". Its object name is the key showLive uses to
// find it on every tick, so the names given here and in showLive must match. The unit label is
// added only when `unit` is not the default empty text.
QLabel* liveValue(QGridLayout* grid, int row, const char* prompt, const char* name, const char* unit = "") {
  auto* value = new QLabel(QStringLiteral("0"));
  value->setObjectName(QString::fromLatin1(name));
  value->setProperty(kPictureProperty, QStringLiteral("@n-12.3"));
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value->setMinimumWidth(90);
  grid->addWidget(new QLabel(QString::fromLatin1(prompt)), row, 0);
  grid->addWidget(value, row, 1);
  if (*unit) grid->addWidget(new QLabel(QString::fromLatin1(unit)), row, 2);
  return value;
}

QPushButton* button(QGridLayout* grid, int row, int column, const char* text, const char* name) {
  auto* made = new QPushButton(QString::fromLatin1(text));
  made->setObjectName(QString::fromLatin1(name));
  // Without this, a focused push button in the form could become the default and be pressed by
  // Enter, which would take a calibration step by accident.
  made->setAutoDefault(false);
  grid->addWidget(made, row, column);
  return made;
}

// Makes a number entry that starts at 0, named so that typedNumber can find it. Until the user
// types a figure, the load steps read 0 and refuse it as no load typed.
QLineEdit* setValue(QGridLayout* grid, int row, const char* prompt, const char* name) {
  auto* entry = browse_form::makeNumberEntry(QString::fromLatin1(name), QStringLiteral("@n-10.2"));
  browse_form::showInEntry(*entry, 0);
  grid->addWidget(new QLabel(QString::fromLatin1(prompt)), row, 0);
  grid->addWidget(entry, row, 1);
  return entry;
}

// Channel radios CH1 .. CHn, the first chosen; a choice sets the channel `live` reads.
void channels(QGridLayout* grid, int row, const char* prompt, const char* name, int count, SensorLive& live) {
  // Each radio's object name is `name` followed by its channel digit, for example "PadChannel3".
  // showType reads the last character of that name to set the live channel when the type is shown.
  // Its button id is the same number, and idClicked passes it straight to live.setChannel.
  auto* box = new QWidget;
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(box);
  for (int ch = 1; ch <= count; ++ch) {
    auto* radio = new QRadioButton(QStringLiteral("CH%1").arg(ch));
    radio->setObjectName(QString::fromLatin1(name) + QString::number(ch));
    // CH1 starts checked, so a type shown before any click reads channel 1.
    radio->setChecked(ch == 1);
    group->addButton(radio, ch);
    line->addWidget(radio);
  }
  grid->addWidget(new QLabel(QString::fromLatin1(prompt)), row, 0);
  // The radios span the value and unit columns.
  grid->addWidget(box, row, 1, 1, 2);
  QObject::connect(group, &QButtonGroup::idClicked, box, [&live](int ch) { live.setChannel(ch); });
}

// Creates the group box and hands its new grid back through `grid`; the box owns the layout. The
// object name must equal a TypeShape group name in sensor_form.cpp, because showType hides or
// shows the groups by that name.
QGroupBox* group(const char* title, const char* name, QGridLayout*& grid) {
  auto* box = new QGroupBox(QString::fromLatin1(title));
  box->setObjectName(QString::fromLatin1(name));
  grid = new QGridLayout(box);
  return box;
}

// The platform seen from above, on which the marker shows where to put the mass.
class PlatformDrawing : public QWidget {
 public:
  PlatformDrawing() {
    setObjectName(QStringLiteral("PlatformDrawing"));
    // The size is fixed because showMarker turns the marker place's fractions into pixels from
    // width() and height(). For example, fx 0.25 gives x 60.
    setFixedSize(240, 160);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0xE8, 0xE8, 0xE0));
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    // Shrinking the rectangle keeps the 2-pixel border inside the widget.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DashLine));
    // Dashed lines at a quarter, a half and three quarters of each side.
    for (double f : {0.25, 0.5, 0.75}) {
      painter.drawLine(QPointF(width() * f, 0), QPointF(width() * f, height()));
      painter.drawLine(QPointF(0, height() * f), QPointF(width(), height() * f));
    }
  }
};

}  // namespace

void SensorForm::buildCalibration() {
  // All seven groups go onto the same tab, and showType keeps only the chosen type's group
  // visible. encoderGroup(true) builds the rotary group and false the linear one.
  for (QWidget* each : {angleGroup(), forceGroup(), encoderGroup(true), encoderGroup(false), accelerometerGroup(),
                        platformGroup(), fittsGroup()})
    form_.addControl(kCalibration, QString(), each);
}

QWidget* SensorForm::angleGroup() {
  QGridLayout* grid;
  QGroupBox* box = group("Angle sensor calibration", "AngleCalibration", grid);
  channels(grid, 0, "Angle Channel", "AngleChannel", 2, live_);
  liveValue(grid, 1, "Angle", "ANGLE", "deg");
  QPushButton* at90 = button(grid, 2, 0, "90 deg", "Button90");
  QPushButton* at180 = button(grid, 2, 1, "180 deg", "Button180");
  // 180 deg stays disabled until angle90 has taken the first reading, and angle180 then turns it
  // off again.
  at180->setEnabled(false);
  connect(at90, &QPushButton::clicked, this, &SensorForm::angle90);
  connect(at180, &QPushButton::clicked, this, &SensorForm::angle180);
  return box;
}

QWidget* SensorForm::forceGroup() {
  QGridLayout* grid;
  QGroupBox* box = group("Force sensor calibration", "ForceCalibration", grid);
  channels(grid, 0, "Analog Input Channel", "ForceChannel", 2, live_);
  liveValue(grid, 1, "Load", "FORCE", "kg");
  setValue(grid, 2, "Calibration Load[kg]", "CalibrationLoad");
  QPushButton* zero = button(grid, 3, 0, "Load = 0", "ForceZero");
  QPushButton* loaded = button(grid, 3, 1, "Load = Calibration Load", "ForceLoad");
  // Enabled only after forceZero has stored the no-load offset that the gain step divides against.
  loaded->setEnabled(false);
  connect(zero, &QPushButton::clicked, this, &SensorForm::forceZero);
  connect(loaded, &QPushButton::clicked, this, &SensorForm::forceLoaded);
  return box;
}

QWidget* SensorForm::encoderGroup(bool rotary) {
  QGridLayout* grid;
  QGroupBox* box = rotary ? group("Rotary Encoder calibration", "RotaryCalibration", grid)
                          : group("Linear Encoder calibration", "LinearCalibration", grid);
  if (rotary) {
    liveValue(grid, 0, "Revolutions", "REVOLUTIONS");
    setValue(grid, 1, "Set Revs", "SetRevs");
  } else {
    liveValue(grid, 0, "Displacement[cm]", "DISPLACEMENT");
    setValue(grid, 1, "Set Displacement[cm]", "SetDisplacement");
  }
  QPushButton* start = button(grid, 2, 0, "Start", rotary ? "RotaryStart" : "LinearStart");
  QPushButton* stop = button(grid, 2, 1, "Stop", rotary ? "RotaryStop" : "LinearStop");
  // Start zeroes the live encoder count, so Stop's step count covers only the movement made in
  // between.
  connect(start, &QPushButton::clicked, this, [this] { live_.zeroEncoder(); });
  connect(stop, &QPushButton::clicked, this, [this, rotary] { encoderStop(rotary); });
  return box;
}

QWidget* SensorForm::accelerometerGroup() {
  QGridLayout* grid;
  QGroupBox* box = group("Accelerometer calibration", "AccelerometerCalibration", grid);
  channels(grid, 0, "Analog Input Channel", "AccelerometerChannel", 2, live_);
  liveValue(grid, 1, "Acceleration", "ACCELERATION", "m/s2");
  // These buttons carry only an icon, and their tooltips say which way the sensor must point.
  QPushButton* up = button(grid, 2, 0, "", "AccelerometerUp");
  up->setIcon(form_.style()->standardIcon(QStyle::SP_ArrowUp));
  up->setToolTip(QStringLiteral("Sensor pointing up"));
  QPushButton* down = button(grid, 2, 1, "", "AccelerometerDown");
  down->setIcon(form_.style()->standardIcon(QStyle::SP_ArrowDown));
  down->setToolTip(QStringLiteral("Sensor pointing down"));
  connect(up, &QPushButton::clicked, this, &SensorForm::accelerometerUp);
  connect(down, &QPushButton::clicked, this, &SensorForm::accelerometerDown);
  return box;
}

QWidget* SensorForm::platformGroup() {
  QGridLayout* grid;
  QGroupBox* box = group("Force platform calibration", "PlatformCalibration", grid);
  const char* cells[] = {"CELLA", "CELLB", "CELLC", "CELLD"};
  const char* prompts[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) liveValue(grid, i, prompts[i], cells[i], "kg");
  liveValue(grid, 4, "A+B+C+D=", "TOTAL", "kg");
  setValue(grid, 5, "Calibration Load[kg]", "PlatformLoad");
  QPushButton* zero = button(grid, 6, 0, "Load = 0", "PlatformZero");
  QPushButton* automatic = button(grid, 6, 1, "Auto calibration", "AutoCalibration");
  drawing_ = new PlatformDrawing;
  // The marker is a child of the drawing, so move() in showMarker works in the drawing's
  // coordinates. It stays hidden until an auto-calibration step shows it.
  marker_ = new QLabel(drawing_);
  marker_->setObjectName(QStringLiteral("Marker"));
  marker_->setFixedSize(20, 20);
  marker_->setStyleSheet(QStringLiteral("background: #D02020; border-radius: 10px;"));
  marker_->hide();
  // The drawing spans all seven rows in a fourth column, beside the cell figures.
  grid->addWidget(drawing_, 0, 3, 7, 1);
  connect(zero, &QPushButton::clicked, this, &SensorForm::platformZero);
  connect(automatic, &QPushButton::clicked, this, &SensorForm::platformAuto);
  return box;
}

QWidget* SensorForm::fittsGroup() {
  QGridLayout* grid;
  QGroupBox* box = group("Fitts Pad", "FittsPad", grid);
  channels(grid, 0, "Angle channel input", "PadChannel", 4, live_);
  liveValue(grid, 1, "Position", "PADPOSITION");
  QPushButton* max = button(grid, 2, 0, "Max", "PadMax");
  QPushButton* min = button(grid, 2, 1, "Min", "PadMin");
  connect(max, &QPushButton::clicked, this, [this] { padLimit(true); });
  connect(min, &QPushButton::clicked, this, [this] { padLimit(false); });
  return box;
}

void SensorForm::showLive() {
  const LiveValues& v = live_.live();
  // Labels are looked up by name on every call, and a name that matches none is skipped. Each
  // figure gets its own number of decimals.
  const auto show = [this](const char* name, double value, int decimals) {
    if (auto* label = form_.findChild<QLabel*>(QString::fromLatin1(name))) label->setText(shownFigure(value, decimals));
  };
  show("ANGLE", v.angle, 1);
  show("FORCE", v.forceKg, 2);
  show("ACCELERATION", v.acceleration, 2);
  show("REVOLUTIONS", v.revolutions, 3);
  show("DISPLACEMENT", v.displacementCm, 2);
  show("PADPOSITION", v.padPosition, 1);
  const char* cells[] = {"CELLA", "CELLB", "CELLC", "CELLD"};
  for (size_t i = 0; i < 4; ++i) show(cells[i], v.cellKg[i], 2);
  show("TOTAL", v.totalKg, 2);
}

// ---- The buttons ------------------------------------------------------------------------------

bool SensorForm::haveReading() {
  // Every step that stores a live raw value first checks this; on false the user has already been
  // told.
  if (live_.hasReading()) return true;
  PromptService::tell(QStringLiteral("No reading has come from the unit: check that it is connected and switched on."));
  return false;
}

void SensorForm::angle90() {
  if (!haveReading()) return;
  // Held until 180 deg is pressed. The buttons swap so the two readings are taken in order.
  raw90_ = live_.raw();
  form_.findChild<QPushButton*>(QStringLiteral("Button90"))->setEnabled(false);
  form_.findChild<QPushButton*>(QStringLiteral("Button180"))->setEnabled(true);
}

void SensorForm::angle180() {
  const std::optional<GainOffset> result = calibrateAngle(raw90_, live_.raw());
  // Both buttons are reset before the result is checked, so after a refused step the next attempt
  // starts again at 90 deg.
  form_.findChild<QPushButton*>(QStringLiteral("Button90"))->setEnabled(true);
  form_.findChild<QPushButton*>(QStringLiteral("Button180"))->setEnabled(false);
  if (!result) {
    PromptService::tell(QStringLiteral("The readings at 90 and 180 degrees are equal: turn the sensor and try again. Nothing was stored."));
    return;
  }
  form_.changeRecord([&](Record& r) {
    r.set(u"SEN:GAIN", result->gain);
    r.set(u"SEN:OFFSET", result->offset);
  });
}

void SensorForm::forceZero() {
  if (!haveReading()) return;
  // At no load, the raw reading itself becomes the offset.
  const double raw = live_.raw();
  form_.changeRecord([raw](Record& r) { r.set(u"SEN:OFFSET", raw); });
  form_.findChild<QPushButton*>(QStringLiteral("ForceLoad"))->setEnabled(true);
}

void SensorForm::forceLoaded() {
  // With `take` left true, text that is no number has already been told and the entry focused, so
  // a nullopt simply returns.
  const std::optional<double> load = typedNumber(QStringLiteral("CalibrationLoad"));
  if (!load) return;
  if (*load <= 0) {
    PromptService::tell(QStringLiteral("Type the calibration load first."));
    return;
  }
  // The gain comes from the record's stored offset, the current raw reading and the typed load in
  // kg.
  const std::optional<float> gain = calibrateForceGain(record().get<double>(u"SEN:OFFSET"), live_.raw(), *load);
  if (!gain) {
    PromptService::tell(QStringLiteral("The reading under the load equals the reading at no load: put the load on the sensor and try again. Nothing was stored."));
    return;
  }
  form_.changeRecord([&](Record& r) { r.set(u"SEN:GAIN", *gain); });
  // Turned off after a stored gain, so a new gain needs a new zero first.
  form_.findChild<QPushButton*>(QStringLiteral("ForceLoad"))->setEnabled(false);
}

void SensorForm::accelerometerUp() {
  // rawUp_ stays set after Down, so Down can be repeated against the same upward reading.
  if (haveReading()) rawUp_ = live_.raw();
}

void SensorForm::accelerometerDown() {
  if (!rawUp_) {
    PromptService::tell(QStringLiteral("Take the reading with the sensor pointing up first."));
    return;
  }
  // The record's current gain is passed in along with both raw readings.
  const GainOffset result = calibrateAccelerometer(*rawUp_, live_.raw(), record().get<float>(u"SEN:GAIN"));
  form_.changeRecord([&](Record& r) {
    r.set(u"SEN:GAIN", result.gain);
    r.set(u"SEN:OFFSET", result.offset);
  });
}

void SensorForm::encoderStop(bool rotary) {
  // Steps the live reader holds now, counted since Start zeroed the encoder.
  const int32_t steps = live_.encoderSteps();
  if (rotary) {
    const std::optional<double> revolutions = typedNumber(QStringLiteral("SetRevs"));
    if (!revolutions) return;
    // A count the helper refuses gives nullopt and the prompt below, and the record is not
    // changed.
    const std::optional<int32_t> ticks = rotaryTicksPerRevolution(steps, *revolutions);
    if (!ticks) {
      PromptService::tell(QStringLiteral("Set revolutions first"));
      return;
    }
    form_.changeRecord([&](Record& r) { r.set(u"SEN:ENCODERTICKSREV", *ticks); });
  } else {
    const std::optional<double> displacement = typedNumber(QStringLiteral("SetDisplacement"));
    if (!displacement) return;
    // Same pattern for the linear encoder: the typed centimetres and the step count give the ticks
    // per metre.
    const std::optional<uint32_t> ticks = linearTicksPerMetre(steps, *displacement);
    if (!ticks) {
      PromptService::tell(QStringLiteral("Set displacement[cm] first"));
      return;
    }
    form_.changeRecord([&](Record& r) { r.set(u"SEN:ENCODERTICKSMETER", *ticks); });
  }
}

void SensorForm::padLimit(bool max) {
  if (!haveReading()) return;
  const double raw = live_.raw();
  // Max is stored in OFFSETP slot 0 and Min in slot 1, and this reads the opposite slot. For
  // example, Max at raw 812 with Min already at 812 is refused. While the other slot is still 0,
  // any reading is taken.
  const double other = record().get<double>(u"SEN:OFFSETP", max ? 1 : 0);  // the other limit, once set
  if (other != 0 && raw == other) {
    PromptService::tell(QStringLiteral("The readings at Max and Min are equal: move the pad and try again. Nothing was stored."));
    return;
  }
  form_.changeRecord([&](Record& r) { r.set(u"SEN:OFFSETP", raw, max ? 0 : 1); });
}

// The cells' readings of the latest frame, not the block means, become the no-load offsets.
void SensorForm::platformZero() {
  if (!haveReading()) return;
  // All four cells are written in one changeRecord call.
  const CellValues cells = live_.latestCells();
  form_.changeRecord([&](Record& r) {
    for (int i = 0; i < 4; ++i) r.set(u"SEN:OFFSETP", cells[size_t(i)], i);
  });
}

void SensorForm::platformAuto() {
  // The load is only checked here. The steps then come back through live_.onAutoStep, which the
  // constructor connects to showMarker.
  const std::optional<double> load = typedNumber(QStringLiteral("PlatformLoad"));
  if (!load) return;
  if (*load <= 0) {
    PromptService::tell(QStringLiteral("Type the calibration load first."));
    return;
  }
  live_.autoCalibration().start();
}

void SensorForm::showMarker(const PlatformAutoCalibration::Step& step) {
  // A negative place leaves the marker where it was. For example, fx 0.5 and fy 0.5 on the 240×160
  // drawing give the centre (120, 80), so the 20-pixel marker's corner goes to (110, 70).
  if (step.place >= 0) {
    const MarkerPlace place = kPlatformCalibrationPlaces[size_t(step.place)];
    const QPoint centre(int(place.fx * drawing_->width()), int(place.fy * drawing_->height()));
    marker_->move(centre - QPoint(marker_->width() / 2, marker_->height() / 2));
  }
  marker_->setVisible(step.markerVisible);
  if (step.playStartCue) SoundCues::play(kStartCue);
  // Only a step that carries gains writes them, one per cell, into SEN:GAINP slots 0 to 3.
  if (step.gains) {
    const CellValues gains = *step.gains;
    form_.changeRecord([&](Record& r) {
      for (int i = 0; i < 4; ++i) r.set(u"SEN:GAINP", gains[size_t(i)], i);
    });
  }
}

}  // namespace kinovar::registers
