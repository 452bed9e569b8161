// SelectKVType, "Select Kinovar model": chooses the measuring unit's model. The choice is stored
// at once; the button closes the window only once a model is chosen, the close box at any time.
#pragma once
#include <QDialog>

class QButtonGroup;

namespace kinovar {

class SelectKVTypeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SelectKVTypeDialog(QWidget* parent = nullptr);

 private:
  void choose(int model);
  void confirm();

  QButtonGroup* models_;
};

// Runs the window modally on the caller's logical thread; true when a model is chosen.
bool SelectKVType(QWidget* parent);

}  // namespace kinovar
