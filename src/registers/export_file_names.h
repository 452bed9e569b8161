// Per exercise, the names of the files the automatic exports write (table ExcersiseExportFile),
// edited in place in the list; the global setup adds the record of each new exercise.
#pragma once
#include "browse_form/browse_layout.h"

class QWidget;

namespace kinovar::registers {

browse_form::BrowseLayout exportFileNameBrowse();
void BrowseExportFileName(QWidget* parent = nullptr);

}  // namespace kinovar::registers
