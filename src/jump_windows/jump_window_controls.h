// The jump test window's controls, made with the kit's makers (testkit/window_controls.h).
#pragma once
#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <initializer_list>

#include "testkit/window_controls.h"
#include "widgets/number_box.h"

namespace kinovar::jump_windows::controls {

using testkit::named;
using testkit::intSpin;
using testkit::spin;

// The window's radio groups run along a row, with the first choice taken.
inline QGroupBox* radioRow(const char* name, const char* title, std::initializer_list<const char*> texts, QButtonGroup*& group,
                         QWidget* owner) {
  QGroupBox* box = testkit::radios(name, title, texts, group, owner, Qt::Horizontal);
  group->button(1)->setChecked(true);
  return box;
}

}  // namespace kinovar::jump_windows::controls
