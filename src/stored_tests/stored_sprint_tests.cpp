#include "stored_tests/stored_sprint_tests.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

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
const QString kPhotoCells = QStringLiteral("Photo cell result");
const QString kVelocityMeter = QStringLiteral("Velocity meter result");

QString s(const char* text) { return QString::fromLatin1(text); }

// The curve of the velocity-meter row the form shows: time, distance and velocity, two decimals.
class VelocityCurveModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setSamples(std::vector<VelocitySample> samples) {
    beginResetModel();
    samples_ = std::move(samples);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(samples_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const VelocitySample& sample = samples_[size_t(index.row())];
    const float value = index.column() == 0 ? sample.time : index.column() == 1 ? sample.distance : sample.velocity;
    return QString::number(value, 'f', 2);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const headers[] = {"Time[s]", "Dist[m]", "Velocity[m/s]"};
    return s(headers[section]);
  }

 private:
  std::vector<VelocitySample> samples_;
};

void buildCurveList(RecordForm& form) {
  auto* list = new QTableView;
  list->setObjectName(s("VelocityCurve"));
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
  auto* list = form.findChild<QTableView*>(s("VelocityCurve"));
  static_cast<VelocityCurveModel*>(list->model())->setSamples(velocitySamples(form.record()));
}

BrowseLayout splitList() {
  return BrowseLayout{
      .procedure = s("SprintTest2List"),
      .caption = {},
      .primary = s("SprintTest2"),
      .columns = {{s("Dist[m]"), s("SPRT2:DISTANCE"), s("@n_6")},
                  {s("Time[s]"), s("SPRT2:TIME"), s("@n-10.3")},
                  {s("AV[m/s]"), s("SPRT2:AVGVEL"), s("@n-10.2")},
                  {s("Int V[m/s]"), s("SPRT2:INTVEL"), s("@n-10.2")}},
      .tabs = {{s("Splits"), s("SPRT2:KeyTestNo"), ThumbSteps::Numeric, Locator::None}},
      .buttons = 0,
      .helpTopic = s("1071.htm"),
  };
}

BrowseLayout velocityMeterList() {
  return BrowseLayout{
      .procedure = s("SprintTest3List"),
      .caption = {},
      .primary = s("SprintTest3"),
      .columns = {{s("Test"), s("SPRT3:TESTNO"), s("@n_6")}},
      .tabs = {{s("Velocity"), s("SPRT3:KeyTestNo"), ThumbSteps::None, Locator::None}},
      .buttons = InsertButton | ChangeButton | DeleteButton,
      .update = [] { UpdateSprintTest3(); },
      .helpTopic = s("1071.htm"),
  };
}

}  // namespace

std::vector<VelocitySample> velocitySamples(const tables::Record& curve) {
  const tables::FieldDef* data = curve.table().field(u"SPRT3:VELDATA");
  std::vector<VelocitySample> samples(kVelocitySamples);
  for (int i = 0; i < kVelocitySamples; ++i) {
    // Element [i, 1] is the velocity, [i, 2] the distance, row after row.
    samples[size_t(i)] = {float(i + 1) / 100, curve.get<float>(data, 2 * i + 1), curve.get<float>(data, 2 * i)};
  }
  return samples;
}

BrowseLayout sprintBrowse() {
  return BrowseLayout{
      .procedure = s("BrowseSprintData"),
      .caption = s("Browse file"),
      .primary = s("SprintTest1"),
      .joins = {personJoin(s("SPRT1:ATHLETEID"))},
      .columns = {{s("Test"), s("SPRT1:TESTNO"), s("@n_6")},
                  {s("Name"), s("ATH:ATHNAME"), s("@s20")},
                  {s("Date"), s("SPRT1:DATE"), s("@D6")},
                  {s("Time"), s("SPRT1:TIME"), s("@T4")}},
      .tabs = {{s("Sort on test no"), s("SPRT1:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, s("SPRT1:TESTNO")},
               {s("Sort on Athlete"), s("SPRT1:KeyAthleteId"), ThumbSteps::Numeric, Locator::None, {}, {},
                currentPersonRange}},
      .ownButtons = {selectPersonButton(s("Select Athlete"), s("SelectAthlete"), {})},
      .update = [] { UpdateSprintTest1(); },
      .helpTopic = s("1070.htm"),
  };
}

FormLayout sprintForm() {
  return FormLayout{
      .procedure = s("UpdateSprintTest1"),
      .caption = s("Update file"),
      .insertTitle = s("Adding a SprintTest1 Record"),
      .changeTitle = s("Changing a SprintTest1 Record"),
      .primary = s("SprintTest1"),
      .otherTables = {s("ATHLETE")},
      .firstField = s("GLO:PERSON"),
      .lookups = {{s("ATHLETE"), s("ATH:AthIdCodeKey"), {{s("SPRT1:ATHLETEID"), s("ATH:ATHID")}}}},
      .lists = {{kPhotoCells, splitList(), {s("SPRT1:TESTNO")}},
                {kVelocityMeter, velocityMeterList(), {s("SPRT1:TESTNO")}}},
      .build = [](RecordForm& form) { addPersonList(form, kGeneral, s("SPRT1:ATHLETEID"), 0); },
      .opened =
          [](RecordForm& form) {
            fillPersonList(form);
            if (form.record().get<int16_t>(u"SPRT1:USEVELOCITYMETER") == 0) form.setTabVisible(kVelocityMeter, false);
          },
      .refreshed = showControls,
      .helpTopic = s("1071.htm"),
  };
}

FormLayout velocityCurveForm() {
  return FormLayout{
      .procedure = s("UpdateSprintTest3"),
      .caption = s("Update file"),
      .insertTitle = s("Adding a SprintTest3 Record"),
      .changeTitle = s("Changing a SprintTest3 Record"),
      .primary = s("SprintTest3"),
      .fields = {{kGeneral, s("Test"), s("SPRT3:TESTNO"), s("@n_6")}},
      .firstField = s("SPRT3:TESTNO"),
      .build = buildCurveList,
      .opened = fillCurveList,
      .helpTopic = s("1071.htm"),
  };
}

void BrowseSprintData(QWidget* parent) { runBrowse(sprintBrowse(), parent); }
void UpdateSprintTest1(QWidget* parent) { runForm(sprintForm(), parent); }
void UpdateSprintTest3(QWidget* parent) { runForm(velocityCurveForm(), parent); }

}  // namespace kinovar::stored_tests
