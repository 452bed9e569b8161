// Small makers of the jump test window's controls: each control named after its use variable.
#pragma once
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <initializer_list>

#include "translation/tp_str.h"

namespace kinovar::jump_windows::controls {

inline QString tr_(const char* text) { return TranslateString(QString::fromLatin1(text)); }

template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

inline QDoubleSpinBox* spin(const char* name, double low, double high, double step, int decimals) {
  auto* box = named(new QDoubleSpinBox, name);
  box->setRange(low, high);
  box->setSingleStep(step);
  box->setDecimals(decimals);
  return box;
}

inline QGroupBox* radios(const char* name, const char* title, std::initializer_list<const char*> texts, QButtonGroup*& group,
                  QWidget* owner) {
  auto* box = named(new QGroupBox(tr_(title)), name);
  auto* row = new QHBoxLayout(box);
  group = new QButtonGroup(owner);
  int id = 0;
  for (const char* text : texts) {
    auto* button = new QRadioButton(tr_(text));
    group->addButton(button, ++id);
    row->addWidget(button);
  }
  group->button(1)->setChecked(true);
  return box;
}

}  // namespace kinovar::jump_windows::controls
