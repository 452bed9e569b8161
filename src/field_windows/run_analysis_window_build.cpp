// The choices, result lists, running-economy figures and menu of the running analysis window,
// named after the use variables they stand for, and what each one does.
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "field_windows/run_analysis_window.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::field_windows {

using testkit::named;

// The frame gets no chart name, unlike the reaction window. The results get stretch 1 and the
// model figures get 2, so the model takes two thirds of any spare width.
void RunAnalysisWindow::build() {
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, buildChoices(), nullptr);
  named(frame.options->addAction(translated("&Close"), this, &QWidget::close), "EXIT");
  auto* row = new QHBoxLayout;
  row->addWidget(buildResults(), 1);
  row->addWidget(buildModel(), 2);
  frame.body->addLayout(row, 1);
}

QWidget* RunAnalysisWindow::buildChoices() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  // The group and person labels and the quick new-person button are passed by name; personParts
  // unpacks the lists and the person choice.
  const testkit::ChoiceBlock choice = testkit::buildChoiceBlock(
      this, {.groupLabel = "Group", .personLabel = "Name", .newPersonButton = "BUTTONADDQUICK"});
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  // Before the person changes, mayDropRun asks, through MayDropUnsavedData, whether listed rows
  // may be dropped; a refusal keeps the current person and the run.
  persons_->mayChange = [this](int32_t, int32_t) { return mayDropRun(); };
  // Once a change is allowed and made, onPersonChosen decides whether the run resets, stays
  // dropped or stays armed.
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t) { onPersonChosen(); });
  testType_ = named(new QComboBox, "RUNTESTTYPE");
  testType_->addItems({translated("Contact mat"), translated("Light mat")});
  // Index 0 maps to method 1 (contact mat) and index 1 to method 2 (light mat). showSettings maps
  // back: runTestType 1 gives index 0, any other value gives 1. QComboBox::activated fires only on
  // the user's choice, so setting the index from code does not call chooseRecordingMethod.
  connect(testType_, &QComboBox::activated, this, [this](int index) { chooseRecordingMethod(index + 1); });
  distance_ = testkit::spin("DISTANCE", 1, 50, 0.1, 1);
  intervalFilter_ = testkit::spin("INTERVALFILTER", 0.1, 1, 0.1, 2);
  minTc_ = testkit::spin("MINTC", 0, 0.99, 0.01, 2);
  minTf_ = testkit::spin("MINTF", 0, 0.99, 0.01, 2);
  // Each edit is written into its setup_ field as a float. showSettings sets the boxes through
  // setSpinQuietly, which blocks signals, so loading settings is not echoed back into setup_.
  const auto follow = [this](NumberBox* spin, float* value) {
    connect(spin, &NumberBox::valueChanged, this, [value](double v) { *value = float(v); });
  };
  follow(distance_, &setup_.distance);
  follow(intervalFilter_, &setup_.intervalFilter);
  follow(minTc_, &setup_.minTc);
  follow(minTf_, &setup_.minTf);
  // addRows returns the first free row; the recording method and the four number rows follow it,
  // and each one advances r.
  int r = choice.addRows(grid, 0);
  grid->addWidget(new QLabel(translated("Recording method")), r, 0);
  grid->addWidget(testType_, r++, 1, 1, 2);
  const std::pair<const char*, NumberBox*> spins[] = {{"Distance between photocells", distance_},
                                                      {"Interval Filter[s]:", intervalFilter_},
                                                      {"Minimum tc[s]:", minTc_},
                                                      {"Minimum tf[s]:", minTf_}};
  for (const auto& [label, spin] : spins) {
    grid->addWidget(new QLabel(translated(label)), r, 0);
    grid->addWidget(spin, r++, 1);
  }
  // The stretch row below the last control keeps the choices packed at the top.
  grid->setRowStretch(r, 1);
  return box;
}

QWidget* RunAnalysisWindow::buildResults() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* infoLine = new QHBoxLayout;
  // What a change or a loss on the line dropped and what arms the run again: four lines hold the
  // longest of them in every language.
  info_ = testkit::messageLine("INFOSTRING", 4);
  infoLine->addWidget(new QLabel(translated("Result:")));
  infoLine->addWidget(info_, 1);
  layout->addLayout(infoLine);
  list_ = named(new QTableView, "LISTRESULT");
  marks_ = std::make_unique<MarkedList>();
  // The list holds no copy of the rows: the count, the marked flag and setMarked all go straight
  // to run_. After any change to the run's rows, refreshMarks must be called so the view matches.
  MarkedQueue queue{.count = [this] { return int(run_.rows().size()); },
                    .marked = [this](int row) { return run_.rows()[size_t(row)].marked; },
                    .setMarked = [this](int row, bool on) { run_.setMarked(size_t(row), on); },
                    .changes = {}};
  marks_->init(list_, std::move(queue), 2);
  // Column 1 names each row by its kind, flight or contact; column 2 shows its time.
  marks_->addColumn(1, QStringLiteral("@s20"), [this](int row) {
    return run_.rows()[size_t(row)].kind == field_test::RunRowKind::Flight ? translated("Fly time") : translated("Contact time");
  }, translated("Result"));
  marks_->addColumn(2, QStringLiteral("@n7.3"), [this](int row) { return QVariant(run_.rows()[size_t(row)].time); },
                    translated("t [s]"));
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  list_->verticalHeader()->hide();
  layout->addWidget(list_, 1);
  auto* stats = new QGridLayout;
  // showFigures fills these four labels: the averages with 3 decimals and the CVs with 1.
  atc_ = testkit::figure("ATC");
  cvtc_ = testkit::figure("CVTC");
  atf_ = testkit::figure("ATF");
  cvtf_ = testkit::figure("CVTF");
  stats->addWidget(new QLabel(translated("Avg tc[s]:")), 0, 0);
  stats->addWidget(atc_, 0, 1);
  stats->addWidget(new QLabel(translated("CV[%] tc:")), 0, 2);
  stats->addWidget(cvtc_, 0, 3);
  stats->addWidget(new QLabel(translated("Avg tf[s]:")), 1, 0);
  stats->addWidget(atf_, 1, 1);
  stats->addWidget(new QLabel(translated("CV[%] tf:")), 1, 2);
  stats->addWidget(cvtf_, 1, 3);
  layout->addLayout(stats);
  auto* buttons = new QHBoxLayout;
  // Delete marked, Reset and Save test call deleteMarked, resetRun and saveRun. Save resets the
  // run only when it was actually saved.
  buttons->addWidget(testkit::button("BUTTONDELETEMARKED", "Delete marked test", this, [this] { deleteMarked(); }));
  buttons->addWidget(testkit::button("BUTTONRESET", "Reset", this, [this] { resetRun(); }));
  buttons->addWidget(testkit::button("BUTTONSAVERESET", "Save test", this, [this] { saveRun(); }));
  layout->addLayout(buttons);
  return box;
}

namespace {

// A long caption broken into two lines at the space nearest its middle. Three label/value pairs
// stand in a row, and the longer languages' labels on one line ("Oscillation verticale
// théorique[cm] :") would widen the window past a small screen. Broken here rather than by the
// label's word wrap, which a window sized once does not grow in height for, so it cut the lines.
QString captionLines(const QString& text, const QFontMetrics& metrics) {
  // Only captions wider than 140 pixels are broken. For example, if "Theoretical tc [s]:" (19
  // characters, middle 9) is too wide, its spaces at 11 and 14 lie 2 and 5 from the middle, so the
  // text becomes "Theoretical" and "tc [s]:".
  constexpr int kOneLine = 140;  // pixels a caption may take on one line
  if (metrics.horizontalAdvance(text) <= kOneLine) return text;
  qsizetype best = -1;
  // The comparison is strict, so when two spaces are equally far from the middle, the earlier one
  // wins.
  for (qsizetype i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1))
    if (best < 0 || qAbs(text.size() / 2 - i) < qAbs(text.size() / 2 - best)) best = i;
  // A caption with no space is kept on one line, even if it is wider than 140 pixels.
  if (best < 0) return text;
  return text.left(best) + u'\n' + text.mid(best + 1);
}

}  // namespace

// The running-economy figures: measured, theoretical and their difference side by side.
QWidget* RunAnalysisWindow::buildModel() {
  using R = RunEconomyResult;
  auto* box = new QGroupBox;
  auto* grid = new QGridLayout(box);
  // Every value label is wide enough for "-0000.00". The caption goes in grid column column*2 and
  // the value in column*2+1. Each pair is recorded in modelFigures_ with its member pointer, and
  // showFigures walks them in the order they were added.
  const auto add = [&](int row, int column, const char* label, const char* name, float R::*field) {
    QLabel* value = testkit::figure(name);
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-0000.00")));
    auto* caption = new QLabel;
    caption->setText(captionLines(translated(label), caption->fontMetrics()));
    grid->addWidget(caption, row, column * 2);
    grid->addWidget(value, row, column * 2 + 1);
    modelFigures_.emplace_back(value, field);
  };
  add(0, 0, "Velocity:", "VH", &R::VH);
  // The velocity unit sits in grid column 2, the caption slot of pair column 1, which velocity's
  // row leaves free.
  grid->addWidget(new QLabel(translated("m/s")), 0, 2);
  add(1, 0, "Theoretical tc [s]:", "TCT", &R::TCT);
  // The Diff figures take pair column 2 (grid columns 4 and 5), so pair column 1 stays empty on
  // rows 1 and 2.
  add(1, 2, "Diff[%]:", "TCTCT", &R::TCTCT);
  add(2, 0, "Theoretical tf [s]:", "TFT", &R::TFT);
  add(2, 2, "Diff[%]:", "TFTFT", &R::TFTFT);
  // Each triple fills one row with the measured value, the theoretical value and their difference,
  // in pair columns 0, 1 and 2.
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
  // Rows 0 to 2 hold velocity and the theoretical tc and tf. The five triples take rows 3 to 7,
  // the power pair takes row 8, and the stretch goes in row 9.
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

}  // namespace kinovar::field_windows
