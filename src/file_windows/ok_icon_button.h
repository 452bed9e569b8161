// The OK button of the small naming dialogs, shown as an icon: named BUTTONOK, the dialog's
// default button.
#pragma once
#include <QPushButton>
#include <QStyle>

namespace kinovar::file_windows {

inline QPushButton* okIconButton(QWidget* dialog) {
  auto* ok = new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogOkButton), QString(), dialog);
  ok->setObjectName(QStringLiteral("BUTTONOK"));
  ok->setToolTip(QStringLiteral("OK"));
  ok->setDefault(true);
  return ok;
}

}  // namespace kinovar::file_windows
