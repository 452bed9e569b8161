/*
 * Describes the sensor register's screens as data. The sensor list, the log list, the two record
 * forms and the history report are each built as a layout, and the short entry functions at the
 * end hand them to runBrowse, openBrowseWindow, runForm or ReportRun. The sensor form's layout
 * holds callbacks that share one SensorForm pointer: build sets it, and opened, check, saved and
 * refreshed reach the form through it afterwards. The log list updates through its own form and
 * prints the report from its extra button.
 */
#include "registers/sensor_register.h"

#include <memory>

#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "browse_form/view_reader.h"
#include "registers/sensor_form.h"
#include "registers/sensor_types.h"
#include "report/report_run.h"
#include "report/row_source.h"
#include "shell/window_entry_points.h"
#include "translation/tp_str.h"

namespace kinovar::registers {

using namespace browse_form;

BrowseLayout sensorBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseSensor"),
      .caption = QStringLiteral("sensors|Browse file"),
      .primary = QStringLiteral("Sensor"),
      // The default said in words, not as a code ("Default Y=1, N=0"), and the sensor's type, so
      // that a force cell, a goniometer and an encoder are told apart in every tab.
      .columns = {{QStringLiteral("Sensor"), QStringLiteral("SEN:SENSORDESCR"), QStringLiteral("@s20")},
                  {QStringLiteral("Type"), QStringLiteral("SEN:SENSORTYPE"), QString(), false,
                   [](const ViewReader& row) {
                     // The column shows the translated name of the stored type code, not the
                     // number itself.
                     return translated(sensorTypeName(row.value(u"SEN:SENSORTYPE").toInt()));
                   }},
                  {QStringLiteral("Default"), QStringLiteral("SEN:DEFAULT"), QString(), false,
                   [](const ViewReader& row) {
                     // Any nonzero SEN:DEFAULT shows a translated "Yes"; zero leaves the cell
                     // empty rather than showing "No".
                     return row.value(u"SEN:DEFAULT").toInt() != 0 ? translated("Yes") : QString();
                   }}},
      .tabs = {{QStringLiteral("Sort Sensor"), QStringLiteral("SEN:SensorDescrKey"), ThumbSteps::Alphabetic, Locator::Step,
                QStringLiteral("SEN:SENSORDESCR")},
               {QStringLiteral("Sort on type"), QStringLiteral("SEN:SensorTypeKey"), ThumbSteps::Numeric, Locator::None}},
      .buttons = InsertButton | ChangeButton | DeleteButton | CloseButton,
      .texts = {.insert = QStringLiteral("Insert new")},
      .ownButtons = {{QStringLiteral("Browse sensor log"), QStringLiteral("BrowseSensorLog"), Request::None,
                      [] { WindowEntryPoints::start(QStringLiteral("BrowseSensorLog")); }}},
      .update = [] { UpdateSensor(); },
      .helpTopic = QStringLiteral("1070.htm"),
  };
}

FormLayout sensorForm() {
  // One shared slot for the SensorForm that build makes. Every callback copies the shared_ptr, so
  // all of them see the form build stored. The slot starts null: check, saved and opened rely on
  // build having run before them, while refreshed may run when the slot is still null and then
  // does nothing.
  auto sensor = std::make_shared<SensorForm*>(nullptr);
  const QString general = QStringLiteral("General");
  return FormLayout{
      .procedure = QStringLiteral("UpdateSensor"),
      .caption = QStringLiteral("Update file"),
      .insertTitle = QStringLiteral("Adding a Sensor Record"),
      .changeTitle = QStringLiteral("Changing a Sensor Record"),
      .primary = QStringLiteral("Sensor"),
      .otherTables = {QStringLiteral("SensorLog")},
      .fields = {{general, QStringLiteral("Description:"), QStringLiteral("SEN:SENSORDESCR"), QStringLiteral("@s20")},
                 {general, QStringLiteral("Gain"), QStringLiteral("SEN:GAIN"), QStringLiteral("@n-14.6")},
                 {general, QStringLiteral("Offset"), QStringLiteral("SEN:OFFSET"), QStringLiteral("@n-12.2")},
                 {general, QStringLiteral("Encoder pulses/rev"), QStringLiteral("SEN:ENCODERTICKSREV"), QStringLiteral("@n_10")},
                 {general, QStringLiteral("Encoder pulses/m"), QStringLiteral("SEN:ENCODERTICKSMETER"), QStringLiteral("@n_10")},
                 {general, QStringLiteral("X[mm]"), QStringLiteral("SEN:XP"), QStringLiteral("@n_6")},
                 {general, QStringLiteral("Z[mm]"), QStringLiteral("SEN:ZP"), QStringLiteral("@n_6")}},
      .firstField = QStringLiteral("SEN:SENSORDESCR"),
      .check = [sensor](RecordForm&) { return (*sensor)->padLevelsApart(); },
      .saved = [sensor](RecordForm&) { (*sensor)->saved(); },
      .build = [sensor](RecordForm& form) { *sensor = SensorForm::build(form); },
      .opened = [sensor](RecordForm&) { (*sensor)->opened(); },
      .refreshed = [sensor](RecordForm&) {
        // The null test lets a refresh that comes before build pass without touching a form.
        if (*sensor) (*sensor)->refreshed();
      },
      .helpTopic = QStringLiteral("1058.htm"),
  };
}

// The log's rows are deleted from its list; nothing else changes them.
FormLayout sensorLogForm() {
  // Names only the table and the procedure, with empty titles and no fields; the log list's update
  // callback opens this form.
  return FormLayout{.procedure = QStringLiteral("UpdateSensorLog"),
                    .caption = QStringLiteral("Update file"),
                    .insertTitle = {},
                    .changeTitle = {},
                    .primary = QStringLiteral("SensorLog")};
}

// Only Delete and Close are offered, and updates go through sensorLogForm by runForm. The extra
// button prints the history report.
BrowseLayout sensorLogBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseSensorLog"),
      .caption = QStringLiteral("sensor log|Browse file"),
      .primary = QStringLiteral("SensorLog"),
      .columns = {{QStringLiteral("Date"), QStringLiteral("SEL:DATE"), QStringLiteral("@D6")},
                  {QStringLiteral("time of day|Time"), QStringLiteral("SEL:TIME"), QStringLiteral("@T4")},
                  {QStringLiteral("Type"), QStringLiteral("SEL:SENSORTYPE"), QStringLiteral("@s20")},
                  {QStringLiteral("Sensor"), QStringLiteral("SEL:SENSORDESCR"), QStringLiteral("@s20")}},
      .tabs = {{QStringLiteral("Sort on date"), QStringLiteral("SEL:DateKey"), ThumbSteps::Numeric, Locator::None},
               {QStringLiteral("Sort on sensor type"), QStringLiteral("SEL:SensorTypeKey"), ThumbSteps::Alphabetic, Locator::Step,
                QStringLiteral("SEL:SENSORTYPE")},
               {QStringLiteral("Sort on sensor description"), QStringLiteral("SEL:SensorDescrKey"), ThumbSteps::Alphabetic,
                Locator::Step, QStringLiteral("SEL:SENSORDESCR")}},
      .buttons = DeleteButton | CloseButton,
      .ownButtons = {{QStringLiteral("Print sensor history"), QStringLiteral("PrintSensorHistory"), Request::None,
                      [] { ReportSensorLog(); }}},
      .update = [] { runForm(sensorLogForm()); },
      .helpTopic = QStringLiteral("1070.htm"),
  };
}

report::ReportLayout sensorLogLayout() {
  using namespace report;
  ReportLayout layout;
  layout.title = QStringLiteral("Sensor calibration history");
  const ReportFont heading = boldFont();
  layout.pageHeader = band(30, {text({0, 0, 180, 8}, QStringLiteral("Sensor calibration history")).withFont(boldFont(14)),
                                text({0, 11, 15, 6}, QStringLiteral("Type:")).withFont(heading),
                                field({15, 11, 20, 6}, QStringLiteral("SEL:SENSORTYPE"), QStringLiteral("@s20")),
                                field({35, 11, 60, 6}, QStringLiteral("SEL:SENSORDESCR"), QStringLiteral("@s20")),
                                text({0, 21, 28, 6}, QStringLiteral("Date")).withFont(heading),
                                text({30, 21, 25, 6}, QStringLiteral("time of day|Time")).withFont(heading),
                                text({55, 21, 35, 6}, QStringLiteral("Gain")).withFont(heading).aligned(Align::Right),
                                text({95, 21, 35, 6}, QStringLiteral("Offset")).withFont(heading).aligned(Align::Right),
                                text({135, 21, 40, 6}, QStringLiteral("Encoder pulses")).withFont(heading).aligned(Align::Right),
                                line(0, 28, 180, 28)});
  // Each detail field uses the same x and width as its heading in the page header: 0/28 date,
  // 30/25 time, 55/35 gain, 95/35 offset, 135/40 encoder pulses. This keeps the columns aligned.
  layout.detail = band(5, {field({0, 0, 28, 5}, QStringLiteral("SEL:DATE"), QStringLiteral("@D6")),
                           field({30, 0, 25, 5}, QStringLiteral("SEL:TIME"), QStringLiteral("@T4")),
                           field({55, 0, 35, 5}, QStringLiteral("SEL:GAIN"), QStringLiteral("@n-14.5")),
                           field({95, 0, 35, 5}, QStringLiteral("SEL:OFFSET"), QStringLiteral("@n-12.2")),
                           field({135, 0, 40, 5}, QStringLiteral("SEL:ENCODERTICKSREV"), QStringLiteral("@n_10"))});
  // Over every row printed so far: the average gain with 5 decimals, the largest and smallest
  // with 2; offsets with 2, encoder pulses whole.
  const auto figures = [](double y, FigureFunction function, const char* title, const char* gainPicture) {
    // One footer row at height y: a bold title, then three figures of the same function over gain,
    // offset and encoder pulses. Only the gain picture differs between rows.
    return std::vector<ReportItem>{
        text({0, y, 40, 5}, QString::fromLatin1(title)).withFont(boldFont()),
        figure({55, y, 35, 5}, function, QStringLiteral("SEL:GAIN"), QString::fromLatin1(gainPicture)),
        figure({95, y, 35, 5}, function, QStringLiteral("SEL:OFFSET"), QStringLiteral("@n-12.2")),
        figure({135, y, 40, 5}, function, QStringLiteral("SEL:ENCODERTICKSREV"), QStringLiteral("@n_10"))};
  };
  // The footer starts with a rule at y 1, then rows at 2, 7 and 12 for Average, Max and Min. Each
  // is 5 high, so the last ends at 17, inside the 18-high band.
  std::vector<ReportItem> footer{line(0, 1, 180, 1)};
  for (const auto& part : {figures(2, FigureFunction::Average, "Average", "@n-14.5"),
                           figures(7, FigureFunction::Maximum, "Max", "@n-14.2"),
                           figures(12, FigureFunction::Minimum, "Min", "@n-14.2")})
    footer.insert(footer.end(), part.begin(), part.end());
  layout.pageFooter = band(18, footer);
  return layout;
}

// Runs the list modally under the optional parent.
void BrowseSensor(QWidget* parent) { runBrowse(sensorBrowse(), parent); }

// Hands the list layout to openBrowseWindow and returns the window it gives back.
QWidget* BrowseSensorWindow() { return openBrowseWindow(sensorBrowse()); }

// Builds a fresh form layout, and so a fresh shared SensorForm slot, for each run.
void UpdateSensor(QWidget* parent) { runForm(sensorForm(), parent); }

QWidget* BrowseSensorLogWindow() { return openBrowseWindow(sensorLogBrowse()); }

void ReportSensorLog(QWidget* parent) {
  // The report reads every SensorLog row in SEL:SensorDescrKey order; the layout and the row
  // source are built anew for each run.
  report::ReportRun(QStringLiteral("ReportSensorLog"), sensorLogLayout(),
                    std::make_unique<report::TableRows>(report::TableOrder{QStringLiteral("SensorLog"), QStringLiteral("SEL:SensorDescrKey")}))
      .run(parent);
}

}  // namespace kinovar::registers
