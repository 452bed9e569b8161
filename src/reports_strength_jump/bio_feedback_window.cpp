/*
 * A modal dialog in which the operator picks a training target and creates the biofeedback
 * program. The constructor builds the target radios and the Create and Close buttons. Toggling a
 * radio enables Create only for a nonzero target. createProgram rebuilds the work tables through
 * BuildBioFeedbackProgram and opens BiofeedbackReport over the dialog only if they were written.
 */
#include "reports_strength_jump/bio_feedback_window.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompt.h"
#include "reports_strength_jump/biofeedback.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"

namespace kinovar::reports_strength_jump {

BioFeedbackProgramWindow::BioFeedbackProgramWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BioFeedbackProgram"));
  setWindowTitle(translated("Biofeedback program"));
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  // In the order of the targets' numbers (trainingTarget()).
  layout->addWidget(testkit::radios("TRAINFOR", "Target",
                                    {"Maximal strength", "Speed/strength", "Hypertrophy", "Speed/endurance",
                                     "Muscle endurance"},
                                    targets_, this));
  auto* buttons = new QHBoxLayout;
  create_ = testkit::button("BUTTONCREATEPROGRAM", "Create program", this, [this] { createProgram(); });
  // Starts disabled because no radio is checked yet.
  create_->setEnabled(false);
  buttons->addStretch(1);
  buttons->addWidget(create_);
  buttons->addWidget(testkit::button("BUTTONCLOSE", "&Close", this, [this] { close(); }));
  layout->addLayout(buttons);
  // A program is only ever made for a chosen target.
  connect(targets_, &QButtonGroup::idToggled, this, [this] { create_->setEnabled(target() != 0); });
}

// checkedId gives -1 when nothing is checked; the clamp turns that into 0, which every caller
// treats as no target.
int BioFeedbackProgramWindow::target() const { return std::max(0, targets_->checkedId()); }

bool BioFeedbackProgramWindow::chooseTarget(int target) {
  QAbstractButton* option = targets_->button(target);
  // An id with no radio behind it is refused and leaves the current choice unchanged.
  if (!option) return false;
  option->setChecked(true);
  return true;
}

void BioFeedbackProgramWindow::createProgram() {
  if (target() == 0) return;
  const WorkTableOutcome built = BuildBioFeedbackProgram(target());
  // On failure the error is shown and no report runs; the dialog stays open.
  if (!built.written) {
    PromptService::tell(notWrittenText(built.error));
    return;
  }
  BiofeedbackReport(this);
}

void BioFeedbackProgram(QWidget* parent) {
  BioFeedbackProgramWindow window(parent);
  window.exec();
}

}  // namespace kinovar::reports_strength_jump
