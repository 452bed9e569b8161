// The sensor register: one record per physical sensor with the calibration values that turn the
// unit's raw readings into physical values (table Sensor), the form that reads the unit live and
// calibrates the sensor on the spot, and the calibration log (table SensorLog) with its report.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"
#include "report/report_layout.h"

class QWidget;

namespace kinovar::registers {

browse_form::BrowseLayout sensorBrowse();
browse_form::FormLayout sensorForm();
browse_form::BrowseLayout sensorLogBrowse();
browse_form::FormLayout sensorLogForm();
report::ReportLayout sensorLogLayout();

void BrowseSensor(QWidget* parent = nullptr);
// The list as the window of a logical thread of its own ("&Sensor Registration and calibration").
QWidget* BrowseSensorWindow();
// The form, by the request flag. It starts the unit for the sensor type whenever the user
// switches its tabs, reads it every 200 ms and stops it when it closes; it sends and reads
// nothing while a test holds the link. Every OK that writes the sensor adds a log row.
void UpdateSensor(QWidget* parent = nullptr);
// The calibration log; started from the sensor list on a logical thread of its own.
QWidget* BrowseSensorLogWindow();
// "Sensor calibration history", by sensor description; every page ends with the average,
// largest and smallest values of all rows printed so far.
void ReportSensorLog(QWidget* parent = nullptr);

}  // namespace kinovar::registers
