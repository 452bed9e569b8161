// The sensor form's own part: the controls the FormLayout does not make (the type list, the
// default box, the platform's cell fields, the calibration groups, the PVM Cal tab), the unit it
// starts and reads on its timer, and the calibration buttons. One object per open form, owned by
// the form window; used by UpdateSensor only (sensor_register.cpp).
#pragma once
#include <QObject>
#include <optional>
#include <QStringList>
#include <array>
#include <memory>

#include "link/frame_reader.h"
#include "link/link_hold.h"
#include "registers/sensor_live.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QWidget;

namespace kinovar::tables {
class Record;
}

namespace kinovar::browse_form {
class RecordForm;
}  // namespace kinovar::browse_form

namespace kinovar::registers {

class SensorForm : public QObject {
 public:
  static constexpr int kTimerMs = 200;

  // Adds the own controls to `form`, which owns the object from then on.
  static SensorForm* build(browse_form::RecordForm& form);
  // Resets the unit if the form started it.
  ~SensorForm() override;

  // The record is ready: the type's controls, the default box, the timer.
  void opened();
  // Shows the record in the own controls.
  void refreshed();
  // OK's check: false, told, for a tapping pad whose contact and reference levels are equal.
  bool padLevelsApart() const;
  // OK wrote the record: one row of the calibration log.
  void saved();

  // The timer's work: every frame queued, read into the live values.
  void tick();
  // Resets the unit and starts it for the sensor type, as each switch of the tabs does.
  void startUnit();

 private:
  explicit SensorForm(browse_form::RecordForm& form);
  void buildGeneral();
  void buildCalibration();
  void buildPvm();
  QWidget* angleGroup();
  QWidget* forceGroup();
  QWidget* encoderGroup(bool rotary);
  QWidget* accelerometerGroup();
  QWidget* platformGroup();
  QWidget* fittsGroup();

  void chooseType(int type);
  void showType();
  void checkDefaultAllowed();
  void sendTypeCommands();
  LinkHold::Access askLink();
  void setUpUnit();
  void showLive();
  void showMarker(const PlatformAutoCalibration::Step& step);

  // Calibration buttons.
  bool haveReading();
  void angle90();
  void angle180();
  void forceZero();
  void forceLoaded();
  void accelerometerUp();
  void accelerometerDown();
  void encoderStop(bool rotary);
  void padLimit(bool max);
  void platformZero();
  void platformAuto();
  void pvmGains();
  void pvmTry();

  friend const SensorLive* sensorLiveOf(const QWidget* form);
  SensorValues values() const;
  // The number typed in an own entry of the form (0 when empty; nothing for text that is no
  // number). `take` tells such text, with the entry's name, and gives it the focus.
  std::optional<double> typedNumber(const QString& name, bool take = true) const;
  tables::Record& record() const;

  browse_form::RecordForm& form_;
  SensorLive live_;
  LinkHold link_{LinkHold::Kind::Register, "UpdateSensor"};
  FrameReader reader_;
  QTimer* timer_ = nullptr;
  bool unitWanted_ = false;   // the user switched tabs: the unit is to stream
  bool unitStarted_ = false;  // set up for this form (again after a test had the link)
  double raw90_ = 0;
  std::optional<double> rawUp_;
  QListWidget* types_ = nullptr;
  QCheckBox* default_ = nullptr;
  std::array<QLineEdit*, 4> cellGains_{};
  std::array<QLineEdit*, 4> cellOffsets_{};
  QWidget* marker_ = nullptr;
  QWidget* drawing_ = nullptr;
};

// The live reader of an open sensor form, for tests (frames read equal frames sent).
const SensorLive* sensorLiveOf(const QWidget* form);

}  // namespace kinovar::registers
