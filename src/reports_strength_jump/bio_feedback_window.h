// BioFeedbackProgram, "Biofeedback program": the operator picks a training target (TRAINFOR) and
// "Create program" builds the program from the force-velocity sets just analysed and prints it.
// The window stays open for another target.
#pragma once
#include <QDialog>

class QButtonGroup;
class QPushButton;

namespace kinovar::reports_strength_jump {

class BioFeedbackProgramWindow : public QDialog {
  Q_OBJECT
 public:
  explicit BioFeedbackProgramWindow(QWidget* parent = nullptr);
  int target() const;
  bool chooseTarget(int target);
  // "Create program": BioFeedback1 and BioFeedback2 for the chosen target, then the report.
  void createProgram();

 private:
  QButtonGroup* targets_ = nullptr;
  QPushButton* create_ = nullptr;
};

// Runs the window modal over `parent`.
void BioFeedbackProgram(QWidget* parent);

}  // namespace kinovar::reports_strength_jump
