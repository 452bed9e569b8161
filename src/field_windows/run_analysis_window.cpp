#include "field_windows/run_analysis_window.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include "field_test/run_save.h"
#include "field_windows/sprint_test_window.h"
#include "jump_test/jump_reader.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "trials/person_copy.h"
#include "widgets/marked_list.h"

namespace kinovar::field_windows {
namespace {

using testkit::named;
using testkit::tr_;

bool runOnSerialUnit() { return unitLink().kvType == int32_t(UnitModel::Q62x); }

// The link start is the sprint test's, per model; one event frame a tick on either unit.
testkit::TestWindowSpec runAnalysisSpec() {
  testkit::TestWindowSpec s{.procedure = QStringLiteral("TestRunAnalysis"),
                            .caption = QStringLiteral("Running analysis"),
                            .settingsKey = field_test::kRunAnalyseSetupKey,
                            .numbers = {{TestFamily::RunAnalyse1, QStringLiteral("RunAnalyse1"), QStringLiteral("RUN1:TESTNO")}}};
  s.link = sprintLinkStart();
  s.tickHundredths = 5;
  s.frames = jump_test::matEventRule(runOnSerialUnit() ? field_test::EventClock::Serial : field_test::EventClock::Usb);
  s.helpTopic = QStringLiteral("1029.htm");
  return s;
}

QString fixedText(double value, int decimals) { return QString::number(value, 'f', decimals); }

template <class Box>
void setSpinQuietly(Box* box, double value) {
  const QSignalBlocker quiet(box);
  box->setValue(value);
}

}  // namespace

RunAnalysisWindow::RunAnalysisWindow(QWidget* parent) : LiveTestWindow(runAnalysisSpec(), parent) { build(); }

RunAnalysisWindow::~RunAnalysisWindow() = default;

void RunAnalysisWindow::build() {
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, buildChoices(), nullptr);
  named(frame.options->addAction(tr_("&Close"), this, &QWidget::close), "EXIT");
  auto* row = new QHBoxLayout;
  row->addWidget(buildResults(), 1);
  row->addWidget(buildModel(), 2);
  frame.body->addLayout(row, 1);
}

QWidget* RunAnalysisWindow::buildChoices() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  groupList_ = new QComboBox;
  personList_ = new QComboBox;
  persons_ = new testkit::PersonChoice(groupList_, personList_, this);
  persons_->mayChange = [this](int32_t, int32_t) { return mayDropRun(); };
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t) { onPersonChosen(); });
  testType_ = named(new QComboBox, "RUNTESTTYPE");
  testType_->addItems({tr_("Contact mat"), tr_("Light mat")});
  connect(testType_, &QComboBox::activated, this, [this](int index) { setup_.runTestType = index + 1; });
  distance_ = testkit::spin("DISTANCE", 1, 50, 0.1, 1);
  intervalFilter_ = testkit::spin("INTERVALFILTER", 0.1, 1, 0.1, 2);
  minTc_ = testkit::spin("MINTC", 0, 0.99, 0.01, 2);
  minTf_ = testkit::spin("MINTF", 0, 0.99, 0.01, 2);
  const auto follow = [this](QDoubleSpinBox* spin, float* value) {
    connect(spin, &QDoubleSpinBox::valueChanged, this, [value](double v) { *value = float(v); });
  };
  follow(distance_, &setup_.distance);
  follow(intervalFilter_, &setup_.intervalFilter);
  follow(minTc_, &setup_.minTc);
  follow(minTf_, &setup_.minTf);
  int r = 0;
  grid->addWidget(new QLabel(tr_("Group")), r, 0);
  grid->addWidget(groupList_, r++, 1, 1, 2);
  grid->addWidget(new QLabel(tr_("Name")), r, 0);
  grid->addWidget(personList_, r, 1);
  grid->addWidget(testkit::newPersonButton("BUTTONADDQUICK", persons_, PromptIcon::Question), r++, 2);
  grid->addWidget(new QLabel(tr_("Recording method")), r, 0);
  grid->addWidget(testType_, r++, 1, 1, 2);
  const std::pair<const char*, QDoubleSpinBox*> spins[] = {{"Distance between photocells", distance_},
                                                           {"Interval Filter[s]:", intervalFilter_},
                                                           {"Minimum tc[s]:", minTc_},
                                                           {"Minimum tf[s]:", minTf_}};
  for (const auto& [label, spin] : spins) {
    grid->addWidget(new QLabel(tr_(label)), r, 0);
    grid->addWidget(spin, r++, 1);
  }
  grid->setRowStretch(r, 1);
  return box;
}

QWidget* RunAnalysisWindow::buildResults() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* infoLine = new QHBoxLayout;
  info_ = testkit::figure("INFOSTRING");
  infoLine->addWidget(new QLabel(tr_("Result:")));
  infoLine->addWidget(info_, 1);
  layout->addLayout(infoLine);
  list_ = named(new QTableView, "LISTRESULT");
  marks_ = std::make_unique<MarkedList>();
  MarkedQueue queue{.count = [this] { return int(run_.rows().size()); },
                    .marked = [this](int row) { return run_.rows()[size_t(row)].marked; },
                    .setMarked = [this](int row, bool on) { run_.setMarked(size_t(row), on); },
                    .changes = {}};
  marks_->init(list_, std::move(queue), 2);
  marks_->addColumn(1, QStringLiteral("@s20"), [this](int row) {
    return run_.rows()[size_t(row)].kind == field_test::RunRowKind::Flight ? tr_("Fly time") : tr_("Contact time");
  }, tr_("Result"));
  marks_->addColumn(2, QStringLiteral("@n7.3"), [this](int row) { return QVariant(double(run_.rows()[size_t(row)].time)); },
                    tr_("t [s]"));
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  list_->verticalHeader()->hide();
  layout->addWidget(list_, 1);
  auto* stats = new QGridLayout;
  atc_ = testkit::figure("ATC");
  cvtc_ = testkit::figure("CVTC");
  atf_ = testkit::figure("ATF");
  cvtf_ = testkit::figure("CVTF");
  stats->addWidget(new QLabel(tr_("Avg tc[s]:")), 0, 0);
  stats->addWidget(atc_, 0, 1);
  stats->addWidget(new QLabel(tr_("CV[%] tc:")), 0, 2);
  stats->addWidget(cvtc_, 0, 3);
  stats->addWidget(new QLabel(tr_("Avg tf[s]:")), 1, 0);
  stats->addWidget(atf_, 1, 1);
  stats->addWidget(new QLabel(tr_("CV[%] tf:")), 1, 2);
  stats->addWidget(cvtf_, 1, 3);
  layout->addLayout(stats);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(testkit::button("BUTTONDELETEMARKED", "Delete marked test", this, [this] { deleteMarked(); }));
  buttons->addWidget(testkit::button("BUTTONRESET", "Reset", this, [this] { resetRun(); }));
  buttons->addWidget(testkit::button("BUTTONSAVERESET", "Save test", this, [this] { saveRun(); }));
  layout->addLayout(buttons);
  return box;
}

// The running-economy figures: measured, theoretical and their difference side by side.
QWidget* RunAnalysisWindow::buildModel() {
  using R = RunEconomyResult;
  auto* box = new QGroupBox;
  auto* grid = new QGridLayout(box);
  const auto add = [&](int row, int column, const char* label, const char* name, float R::*field) {
    QLabel* value = testkit::figure(name);
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-0000.00")));
    grid->addWidget(new QLabel(tr_(label)), row, column * 2);
    grid->addWidget(value, row, column * 2 + 1);
    modelFigures_.emplace_back(value, field);
  };
  add(0, 0, "Velocity:", "VH", &R::VH);
  grid->addWidget(new QLabel(tr_("m/s")), 0, 2);
  add(1, 0, "Theoretical tc [s]:", "TCT", &R::TCT);
  add(1, 2, "Diff[%]:", "TCTCT", &R::TCTCT);
  add(2, 0, "Theoretical tf [s]:", "TFT", &R::TFT);
  add(2, 2, "Diff[%]:", "TFTFT", &R::TFTFT);
  const struct {
    const char *measured, *theoretical;
    const char *measuredName, *theoreticalName, *diffName;
    float R::*m;
    float R::*t;
    float R::*d;
  } triples[] = {
      {"Vertical oscillation [cm]:", "Theoretical vertical oscillation[cm]:", "DV", "DVT", "DVDVT", &R::DV, &R::DVT, &R::DVDVT},
      {"Stride length [m]:", "Theoretical stride length [m]:", "SL", "SLT", "SLSLT", &R::SL, &R::SLT, &R::SLSLT},
      {"Stride frequency [Hz]:", "Theoretical stride frequency [Hz]:", "SF", "SFT", "SFSFT", &R::SF, &R::SFT, &R::SFSFT},
      {"Work [Joule/kg/meter]:", "Theoretical work [Joule/kg/meter]:", "WORKMETER", "WORKMETERT", "WMWMT", &R::WORKMETER,
       &R::WORKMETERT, &R::WMWMT},
      {"VO2 Expenditure [ml/kg/min]:", "VO2 Theoretical [ml/kg/min]:", "VO2E", "VO2T", "VO2EVO2T", &R::VO2E, &R::VO2T,
       &R::VO2EVO2T},
  };
  int row = 3;
  for (const auto& t : triples) {
    add(row, 0, t.measured, t.measuredName, t.m);
    add(row, 1, t.theoretical, t.theoreticalName, t.t);
    add(row, 2, "Diff[%]:", t.diffName, t.d);
    ++row;
  }
  add(row, 0, "Average power [W/kg/stride]:", "AP", &R::AP);
  add(row, 1, "Instant power [W/kg/stride]:", "PI", &R::PI);
  grid->setRowStretch(row + 1, 1);
  return box;
}

void RunAnalysisWindow::fillDropLists() { persons_->fill(); }

void RunAnalysisWindow::bindSettings(trials::WindowSettings& settings) {
  field_test::bindRunAnalysisSetup(settings, setup_);
  clock_ = runOnSerialUnit() ? field_test::EventClock::Serial : field_test::EventClock::Usb;
  run_.disarm();
  info_->setText(tr_("Select Subject/Athlete"));
  showSettings();
  showFigures();
}

void RunAnalysisWindow::showSettings() {
  const QSignalBlocker quiet(testType_);
  testType_->setCurrentIndex(setup_.runTestType == 1 ? 0 : 1);
  setSpinQuietly(distance_, setup_.distance);
  setSpinQuietly(intervalFilter_, setup_.intervalFilter);
  setSpinQuietly(minTc_, setup_.minTc);
  setSpinQuietly(minTf_, setup_.minTf);
}

// A run is stored only under the person the list shows: another person, or none (a group
// change), takes the list once the operator lets the run's rows go; they go with it.
bool RunAnalysisWindow::mayDropRun() {
  if (run_.rows().empty()) return true;
  return PromptService::ask(QStringLiteral("Unsaved data will be lost, OK?"), QStringLiteral("Warning"),
                            PromptIcon::Exclamation, ButtonYes | ButtonNo, ButtonYes) == ButtonYes;
}

// The person of the next run. Rows listed went with the person before (mayDropRun), so the run
// starts over; without a person nothing stays armed.
void RunAnalysisWindow::onPersonChosen() {
  const int32_t person = persons_->person();
  const std::optional<trials::PersonCopy> copy =
      person != 0 ? trials::readPerson(person, trials::TestClock::system().today()) : std::nullopt;
  run_.chooseRunner(copy ? field_test::runnerOf(person, *copy) : field_test::RunnerFigures{});
  if (!run_.rows().empty() || run_.ended()) return resetRun();
  if (!copy) run_.disarm();
  if (run_.armed()) return;
  info_->setText(copy ? tr_("Ready") : tr_("Select Subject/Athlete"));
}

ReadTick RunAnalysisWindow::readFrames() {
  const ReadTick tick = field_test::ReadRunEvent(run_, reader(), clock_, ignored_);
  showRows();
  if (run_.ended() && !shownEnd_) {
    shownEnd_ = true;
    showFigures();
  }
  return tick;
}

void RunAnalysisWindow::showRows() {
  if (run_.rows().size() == shownRows_) return;
  shownRows_ = run_.rows().size();
  refreshMarks();
  list_->scrollToBottom();
}

void RunAnalysisWindow::refreshMarks() { marks_->refresh(); }

void RunAnalysisWindow::showFigures() {
  const field_test::RunFigures& f = run_.figures();
  atc_->setText(fixedText(f.atc, 3));
  cvtc_->setText(fixedText(f.cvTc, 1));
  atf_->setText(fixedText(f.atf, 3));
  cvtf_->setText(fixedText(f.cvTf, 1));
  for (const auto& [label, field] : modelFigures_) label->setText(fixedText(f.model.*field, 2));
}

// Empties the run (a saved one too, so that it is not stored twice); it is armed again only for
// a chosen person.
void RunAnalysisWindow::resetRun() {
  run_.reset();
  const bool person = run_.chosenRunner().person != 0;
  if (!person) run_.disarm();
  shownRows_ = 0;
  shownEnd_ = false;
  refreshMarks();
  showFigures();
  info_->setText(person ? tr_("Ready") : tr_("Select Subject/Athlete"));
}

void RunAnalysisWindow::saveRun() {
  if (run_.rows().empty()) return;
  const field_test::RunSaved saved = field_test::SaveRunAnalysis(run_, persons_->storedGroup(), trials::TestClock::system());
  if (saved == field_test::RunSaved::Saved) resetRun();  // No, or a failure already told: the rows stay
}

void RunAnalysisWindow::deleteMarked() {
  list_->scrollToTop();
  run_.deleteMarked();
  shownRows_ = run_.rows().size();
  refreshMarks();
  if (run_.ended()) showFigures();
}

}  // namespace kinovar::field_windows
