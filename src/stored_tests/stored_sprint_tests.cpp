/*
 * Builds the layouts for stored sprint tests. The SprintTest1 list has tabs by test number and by
 * the current person. The test form shows its photocell splits and velocity-meter rows as linked
 * lists, and the SprintTest3 form shows one velocity curve. velocitySamples unpacks SPRT3:VELDATA
 * into time, distance and velocity samples. VelocityCurveModel serves those samples to a table
 * view that buildCurveList creates and fillCurveList refills each time the form opens. The
 * velocity-meter tab is hidden on a test whose SPRT1:USEVELOCITYMETER is 0.
 */
#include "stored_tests/stored_sprint_tests.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include "core/latin1.h"
#include "core/picture.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "stored_tests/stored_test_browse.h"
#include "stored_tests/stored_test_controls.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

const QString kGeneral = QStringLiteral("General");
// The two linked lists of sprintForm go on these tabs; opened hides the velocity-meter tab by this
// name.
const QString kPhotoCells = QStringLiteral("Photo cell result");
const QString kVelocityMeter = QStringLiteral("Velocity meter result");

// The curve of the velocity-meter row the form shows: time, distance and velocity, two decimals.
class VelocityCurveModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Resets the whole model, since the full curve is replaced at once.
  void setSamples(std::vector<VelocitySample> samples) {
    beginResetModel();
    samples_ = std::move(samples);
    endResetModel();
  }
  // A flat table: a valid parent index, that is a child level, has no rows or columns.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(samples_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // Every cell, in all three columns, is right-aligned.
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const VelocitySample& sample = samples_[size_t(index.row())];
    // Column 0 shows time, column 1 distance, and any other column velocity.
    const float value = index.column() == 0 ? sample.time : index.column() == 1 ? sample.distance : sample.velocity;
    return shownFigure(value, 2);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const headers[] = {"Time[s]", "Dist[m]", "Velocity[m/s]"};
    // section stays within 0..2 for the three columns columnCount reports.
    return latin1(headers[section]);
  }

 private:
  std::vector<VelocitySample> samples_;
};

// The view becomes the model's parent, so it owns the model. Its object name is how fillCurveList
// finds it again.
void buildCurveList(RecordForm& form) {
  auto* list = new QTableView;
  list->setObjectName(latin1("VelocityCurve"));
  list->setModel(new VelocityCurveModel(list));
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->verticalHeader()->hide();
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list->horizontalHeader()->setStretchLastSection(true);
  form.addControl(kGeneral, QString(), list);
}

// The curve is read from the record each time the form opens; it is never edited here.
void fillCurveList(RecordForm& form) {
  // Finds the view by the name set in buildCurveList; build must already have added it before
  // opened runs.
  auto* list = form.findChild<QTableView*>(latin1("VelocityCurve"));
  // The static cast holds because buildCurveList always installs a VelocityCurveModel.
  static_cast<VelocityCurveModel*>(list->model())->setSamples(velocitySamples(form.record()));
}

// The splits of the test, keyed by SPRT2:KeyTestNo with no locator; buttons 0 leaves the list
// without insert, change or delete.
BrowseLayout splitList() {
  return BrowseLayout{
      .procedure = latin1("SprintTest2List"),
      .caption = {},
      .primary = latin1("SprintTest2"),
      .columns = {{latin1("Dist[m]"), latin1("SPRT2:DISTANCE"), latin1("@n_6")},
                  {latin1("Time[s]"), latin1("SPRT2:TIME"), latin1("@n-10.3")},
                  {latin1("AV[m/s]"), latin1("SPRT2:AVGVEL"), latin1("@n-10.2")},
                  {latin1("Int V[m/s]"), latin1("SPRT2:INTVEL"), latin1("@n-10.2")}},
      .tabs = {{latin1("Splits"), latin1("SPRT2:KeyTestNo"), ThumbSteps::Numeric, Locator::None}},
      .buttons = 0,
      .helpTopic = latin1("1071.htm"),
  };
}

// Unlike the splits, each velocity-meter row can be inserted, changed or deleted here; every one
// of these goes through UpdateSprintTest3 and the curve form.
BrowseLayout velocityMeterList() {
  return BrowseLayout{
      .procedure = latin1("SprintTest3List"),
      .caption = {},
      .primary = latin1("SprintTest3"),
      .columns = {{latin1("Test"), latin1("SPRT3:TESTNO"), latin1("@n_6")}},
      .tabs = {{latin1("Velocity"), latin1("SPRT3:KeyTestNo"), ThumbSteps::None, Locator::None}},
      .buttons = InsertButton | ChangeButton | DeleteButton,
      .update = [] { UpdateSprintTest3(); },
      .helpTopic = latin1("1071.htm"),
  };
}

}  // namespace

// Always returns 1500 samples, with sample i timed at (i+1)/100 s: i = 0 gives 0.01 s, i = 1499
// gives 15.00 s. Sample 0 takes velocity from flat element 0 and distance from 1; sample 1 takes
// them from 2 and 3.
std::vector<VelocitySample> velocitySamples(const tables::Record& curve) {
  const tables::FieldDef* data = curve.table().field(u"SPRT3:VELDATA");
  std::vector<VelocitySample> samples(kVelocitySamples);
  for (int i = 0; i < kVelocitySamples; ++i) {
    // Element [i, 1] is the velocity, [i, 2] the distance, row after row.
    samples[size_t(i)] = {float(i + 1) / 100, curve.get<float>(data, 2 * i + 1), curve.get<float>(data, 2 * i)};
  }
  return samples;
}

// The second tab keys on SPRT1:KeyAthleteId with its range from currentPersonRange, so it lists
// only tests of the current ATHLETE record; the Select Athlete button sets that record.
BrowseLayout sprintBrowse() {
  return BrowseLayout{
      .procedure = latin1("BrowseSprintData"),
      .caption = latin1("sprint tests|Browse file"),
      .primary = latin1("SprintTest1"),
      .joins = {personJoin(latin1("SPRT1:ATHLETEID"))},
      .columns = {{latin1("Test"), latin1("SPRT1:TESTNO"), latin1("@n_6")},
                  {latin1("Name"), latin1("ATH:ATHNAME"), latin1("@s20")},
                  {latin1("Date"), latin1("SPRT1:DATE"), latin1("@D6")},
                  {latin1("time of day|Time"), latin1("SPRT1:TIME"), latin1("@T4")}},
      .tabs = {{latin1("Sort on test no"), latin1("SPRT1:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, latin1("SPRT1:TESTNO")},
               {latin1("Sort on Athlete"), latin1("SPRT1:KeyAthleteId"), ThumbSteps::Numeric, Locator::None, {}, {},
                currentPersonRange}},
      .ownButtons = {selectPersonButton(latin1("Select Athlete"), latin1("SelectAthlete"), {})},
      .update = [] { UpdateSprintTest1(); },
      .helpTopic = latin1("1070.htm"),
  };
}

// The person list is row 0 of the general tab and is also the first field; the lookup pairs
// SPRT1:ATHLETEID with ATH:ATHID.
FormLayout sprintForm() {
  return FormLayout{
      .procedure = latin1("UpdateSprintTest1"),
      .caption = latin1("Update file"),
      .insertTitle = latin1("Adding a SprintTest1 Record"),
      .changeTitle = latin1("Changing a SprintTest1 Record"),
      .primary = latin1("SprintTest1"),
      .otherTables = {latin1("ATHLETE")},
      .firstField = latin1("GLO:PERSON"),
      .lookups = {{latin1("ATHLETE"), latin1("ATH:AthIdCodeKey"), {{latin1("SPRT1:ATHLETEID"), latin1("ATH:ATHID")}}}},
      .lists = {{kPhotoCells, splitList(), {latin1("SPRT1:TESTNO")}},
                {kVelocityMeter, velocityMeterList(), {latin1("SPRT1:TESTNO")}}},
      .build = [](RecordForm& form) { addPersonList(form, kGeneral, latin1("SPRT1:ATHLETEID"), 0); },
      .opened =
          [](RecordForm& form) {
            fillPersonList(form);
            // The flag is checked only when the form opens; a test without the velocity meter
            // keeps that tab hidden.
            if (form.record().get<int16_t>(u"SPRT1:USEVELOCITYMETER") == 0) form.setTabVisible(kVelocityMeter, false);
          },
      .refreshed = showControls,
      .helpTopic = latin1("1071.htm"),
  };
}

// Has no refreshed hook, so the curve list is filled only when the form opens.
FormLayout velocityCurveForm() {
  return FormLayout{
      .procedure = latin1("UpdateSprintTest3"),
      .caption = latin1("Update file"),
      .insertTitle = latin1("Adding a SprintTest3 Record"),
      .changeTitle = latin1("Changing a SprintTest3 Record"),
      .primary = latin1("SprintTest3"),
      .fields = {{kGeneral, latin1("Test"), latin1("SPRT3:TESTNO"), latin1("@n_6")}},
      .firstField = latin1("SPRT3:TESTNO"),
      .build = buildCurveList,
      .opened = fillCurveList,
      .helpTopic = latin1("1071.htm"),
  };
}

void BrowseSprintData(QWidget* parent) { runBrowse(sprintBrowse(), parent); }
void UpdateSprintTest1(QWidget* parent) { runForm(sprintForm(), parent); }
void UpdateSprintTest3(QWidget* parent) { runForm(velocityCurveForm(), parent); }

}  // namespace kinovar::stored_tests
