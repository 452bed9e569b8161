// The controls of the tapping test window, named after the use variables they stand for.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "field_windows/tapping_test_window.h"
#include "platform/shown_text.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "widgets/number_box.h"

namespace kinovar::field_windows {

using testkit::named;

// The choices fill the top row (the test has no chart); the pads, the
// results, the trial list and the buttons below.
void TappingTestWindow::build() {
  // The choices and the difficulty panel share one row; stretch factor 1 gives the difficulty
  // panel whatever width the choice grid leaves.
  auto* choices = new QWidget;
  auto* top = new QHBoxLayout(choices);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(buildChoices());
  top->addWidget(buildDifficulty(), 1);
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, choices, nullptr);
  // showStatus() writes later into this label, which the frame owns.
  status_ = frame.status;
  named(frame.options->addAction(translated("&Close"), this, &QWidget::close), "OPTIONSEXIT");
  // Stretch 1 gives the results, list and figures, the height left under the top row.
  frame.body->addWidget(buildResults(), 1);
}

QWidget* TappingTestWindow::buildChoices() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  // The block supplies the group list, the person list and the PersonChoice that links them; the
  // window keeps all three.
  std::tie(groupList_, personList_, persons_) = testkit::buildChoiceBlock(this, {}).personParts();
  // Before the person changes, the choice asks mayDropTest with the person about to be chosen, so
  // a running test can stop the change.
  persons_->mayChange = [this](int32_t, int32_t next) { return mayDropTest(next); };
  // The rows went with the question (a test under way was dropped before): the test starts again.
  persons_->handOver = [this](int32_t, int32_t next) {
    // Rows are kept when there are none or the same person is chosen again; a different person
    // resets them. With rows of person 12, choosing 12 keeps them, while choosing 15 empties the
    // test and redraws the list and figures.
    if (!test_.rows().empty() && next != testPerson_) {
      test_.ResetFittsTest();
      showRows();
      showFigures();
    }
    // The hand-over is accepted whether or not rows were dropped.
    return true;
  };
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t) { personCheck(); });
  grid->addWidget(named(new QLabel(translated("Group")), "STRING1"), 0, 0);
  grid->addWidget(groupList_, 0, 1);
  grid->addWidget(named(new QLabel(translated("Person")), "STRING2"), 1, 0);
  grid->addWidget(personList_, 1, 1);
  // k runs 1..4, the pad numbers choosePadSensor takes and the FITT1..4 names; arrays are indexed
  // by k - 1.
  for (int k = 1; k <= 4; ++k) {
    auto* pad = new QComboBox;
    pad->setObjectName(QStringLiteral("FITT%1SENSORDESCR").arg(k));
    pad->setEditable(true);  // a description may be typed
    // A typed description is not added to the list; it only reaches choosePadSensor.
    pad->setInsertPolicy(QComboBox::NoInsert);
    connect(pad, &QComboBox::activated, this, [this, k, pad](int) { choosePadSensor(k, pad->currentText()); });
    connect(pad->lineEdit(), &QLineEdit::editingFinished, this, [this, k, pad] {
      // editingFinished also fires when the box loses focus unchanged; the trimmed comparison
      // skips that case, so " EMG1 " against a stored "EMG1" makes no call.
      if (pad->currentText().trimmed() != setup_.padSensor[size_t(k - 1)]) choosePadSensor(k, pad->currentText());
    });
    padSensors_[size_t(k - 1)] = pad;
    const char* labels[] = {"Pad1 (CH1)", "Pad2 (CH2)", "Pad3 (CH3)", "Pad4 (CH4)"};
    // Pads take grid rows 2..5, under group (0) and person (1); the type goes on row 6 and the
    // side on row 7.
    grid->addWidget(new QLabel(translated(labels[k - 1])), 1 + k, 0);
    grid->addWidget(pad, 1 + k, 1);
  }
  types_ = named(new QComboBox, "LIST4");
  for (const field_test::TappingType& type : field_test::tappingTypes()) types_->addItem(translated(type.text), type.id);
  // No type is chosen at first, so the placeholder shows until the operator picks one.
  types_->setCurrentIndex(-1);
  types_->setPlaceholderText(translated("Test type"));
  // As wide as the longest type in the language shown: a chosen type reads whole
  // ("RC1 - resiprok Fitts-tappetest for underekstremitet").
  types_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The item data, not the row index, is the type id handed to chooseType.
  connect(types_, &QComboBox::activated, this, [this](int index) { chooseType(types_->itemData(index).toInt()); });
  grid->addWidget(named(new QLabel(translated("Test type")), "STRING17"), 6, 0);
  grid->addWidget(types_, 6, 1);
  QGroupBox* side = testkit::radios("SIDE", "Side", {"Both", "Left", "Right"}, side_, this, Qt::Horizontal);
  // The clicked radio's id goes straight into setup_.side.
  connect(side_, &QButtonGroup::idClicked, this, [this](int id) { setup_.side = id; });
  grid->addWidget(side, 7, 0, 1, 2);
  return box;
}

QWidget* TappingTestWindow::buildDifficulty() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  difficulty_ = named(new QGroupBox(translated("Level of difficulty setup")), "FIXLD");
  auto* grid = new QGridLayout(difficulty_);
  // The group belongs to the window, not to a widget; the loop gives its radios ids 1..3 (width,
  // amplitude, LD).
  fixLD_ = new QButtonGroup(this);
  // Defaults of 60 mm and 500 mm, each bounded by the field_test limits.
  targetSize_ = testkit::intSpin("TARGETSIZE", field_test::kMinTargetSize, field_test::kMaxTargetSize, 60);
  targetDistance_ =
      testkit::intSpin("TARGETDISTANCE", field_test::kMinTargetDistance, field_test::kMaxTargetDistance, 500);
  // LD goes from 0 to kMaxLD in steps of 0.01 with two decimals.
  ld_ = testkit::spin("LD", 0, field_test::kMaxLD, 0.01, 2);
  mm1_ = named(new QLabel(QStringLiteral("mm")), "STRINGMM1");
  mm2_ = named(new QLabel(QStringLiteral("mm")), "STRINGMM2");
  const char* texts[] = {"Pad Width", "Pad Amplitude", "LD"};
  QWidget* controls[] = {targetSize_, targetDistance_, ld_};
  // LD has no unit, so the loop leaves column 2 empty for it.
  QLabel* units[] = {mm1_, mm2_, nullptr};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(translated(texts[i]));
    fixLD_->addButton(radio, i + 1);
    grid->addWidget(radio, i, 0);
    grid->addWidget(controls[i], i, 1);
    if (units[i]) grid->addWidget(units[i], i, 2);
  }
  connect(fixLD_, &QButtonGroup::idClicked, this, [this](int id) {
    // The id stored says which of the three values is held fixed; ApplyFixLD then acts on it.
    setup_.fixLD = id;
    ApplyFixLD();
  });
  // Each box hands onDifficultyChanged its own field_test rule, so the same handler serves a
  // change of size, distance or LD.
  connect(targetSize_, &QSpinBox::valueChanged, this, [this] { onDifficultyChanged(field_test::onTargetSizeChanged); });
  connect(targetDistance_, &QSpinBox::valueChanged, this,
          [this] { onDifficultyChanged(field_test::onTargetDistanceChanged); });
  connect(ld_, &NumberBox::valueChanged, this, [this] { onDifficultyChanged(field_test::onLDChanged); });
  layout->addWidget(difficulty_);

  auto* ends = new QGridLayout;
  cyclesPrompt_ = named(new QLabel(translated("Cycles:")), "CYCLES:PROMPT");
  cycles_ = testkit::intSpin("CYCLES", 0, 999, 10);
  durationPrompt_ = named(new QLabel(translated("Duration:")), "DURATION:PROMPT");
  duration_ = testkit::intSpin("DURATION", 1, 120, 10);
  // The chained assignment keeps the running limits and the saved setup equal; cycles run 0..999
  // and duration 1..120, both starting at 10.
  connect(cycles_, &QSpinBox::valueChanged, this, [this](int value) { test_.limits.cycles = setup_.cycles = value; });
  connect(duration_, &QSpinBox::valueChanged, this,
          [this](int value) { test_.limits.duration = setup_.duration = value; });
  beep_ = named(new QCheckBox(translated("Beep Enable")), "BEEPENABLE");
  // Beep goes only to the test's limits, not into setup_.
  connect(beep_, &QCheckBox::toggled, this, [this](bool on) { test_.limits.beep = on; });
  description_ = named(new QLineEdit, "DESCRIPTION");
  description_->setMaxLength(50);
  ends->addWidget(cyclesPrompt_, 0, 0);
  ends->addWidget(cycles_, 0, 1);
  ends->addWidget(durationPrompt_, 1, 0);
  ends->addWidget(duration_, 1, 1);
  ends->addWidget(beep_, 2, 0, 1, 2);
  ends->addWidget(named(new QLabel(translated("Comments")), "DESCRIPTION:PROMPT"), 3, 0);
  ends->addWidget(description_, 3, 1);
  layout->addLayout(ends);

  auto* pads = named(new QGroupBox, "GROUPPADS");
  auto* padRow = new QHBoxLayout(pads);
  for (int k = 1; k <= 4; ++k) {
    auto* indicator = new QLabel(QString::number(k));
    indicator->setObjectName(QStringLiteral("ELLIPSE%1").arg(k));
    indicator->setAlignment(Qt::AlignCenter);
    // A radius of half the 18-pixel height rounds the ends into an ellipse.
    indicator->setFixedSize(36, 18);
    indicator->setStyleSheet(QStringLiteral("background: #00ff00; border-radius: 9px"));  // free
    indicators_[size_t(k - 1)] = indicator;
    padRow->addWidget(indicator);
  }
  padRow->addStretch(1);
  layout->addWidget(pads);
  layout->addStretch(1);
  return box;
}

QWidget* TappingTestWindow::buildResults() {
  auto* box = new QWidget;
  auto* outer = new QVBoxLayout(box);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QHBoxLayout;
  outer->addLayout(layout, 1);
  // Seven columns; showRows adds the rows.
  list_ = named(new QTableWidget(0, 7), "LIST3");
  list_->setHorizontalHeaderLabels(
      {translated("Cycle No"), translated("Time"), translated("Pad No"), translated("Pos"), translated("dt"), translated("Amplitude"), translated("Pass")});
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);  // every title whole
  testkit::showAtLeastRows(list_, 6);
  // Stretch 3 against the figures' 1 gives the list three quarters of the width.
  layout->addWidget(list_, 3);

  auto* right = new QVBoxLayout;
  auto* results = named(new QGroupBox(translated("Status")), "GROUPSTATUS");
  auto* grid = new QGridLayout(results);
  noOfCycles_ = testkit::figure("NOOFCYCLES");
  noOfHits_ = testkit::figure("NOOFHITS");
  noOfFail_ = testkit::figure("NOOFFAIL");
  percentOk_ = testkit::figure("PERCENTOK");
  meanTime_ = testkit::figure("MEANTIME");
  const struct {
    const char* text;
    QLabel* figure;
    const char* unit;
  } rows[] = {{"Cycles", noOfCycles_, ""}, {"Hits", noOfHits_, ""}, {"Fail", noOfFail_, ""},
              {"% Hit", percentOk_, "%"},  {"Mean movement time:", meanTime_, "s"}};
  int row = 0;
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(translated(r.text)), row, 0);
    grid->addWidget(r.figure, row, 1);
    // An empty unit still gets a label, so every row has three cells.
    grid->addWidget(new QLabel(QString::fromLatin1(r.unit)), row, 2);
    ++row;
  }
  right->addWidget(results);
  right->addStretch(1);
  layout->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;  // below the list and the results
  buttons->addStretch(1);
  // Words that read like names to the text catalogue, marked so they are translated.
  buttons->addWidget(testkit::button("BUTTON3", shownText("NewTest"), this, [this] { newTest(); }));
  buttons->addWidget(testkit::button("OKBUTTON", shownText("SAVE"), this, [this] { saveTest(); }));
  buttons->addWidget(testkit::button("CANCELBUTTON", shownText("EXIT"), this, [this] { close(); }));
  outer->addLayout(buttons);
  // Called once all five figure labels exist, so they start with the test's current values.
  showFigures();
  return box;
}

}  // namespace kinovar::field_windows
