// The stored shuttle-run tests (table ShuttleRun) and running analyses (RunAnalyse1, with their
// rows in RunAnalyse2): lists to look through them, forms to correct or remove them. The shuttle
// form fills in the VO2 of a reached level and shuttle from the level table (ShuttleData); the
// analysis form shows the test's rows, read-only, on its tab "RunAnalyse2".
#pragma once
#include <optional>

#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::stored_tests {

browse_form::BrowseLayout shuttleBrowse();
browse_form::FormLayout shuttleForm();
browse_form::BrowseLayout runAnalyseBrowse();
browse_form::FormLayout runAnalyseForm();

// The VO2 of `level` and `shuttle` in the level table (opened on the current context), or
// nothing when the table holds no such row.
std::optional<double> shuttleVO2(int level, int shuttle);

void BrowseShuttle(QWidget* parent = nullptr);
void UpdateShuttle(QWidget* parent = nullptr);
void BrowseRunAnalyse(QWidget* parent = nullptr);
void UpdateRunAnalyse(QWidget* parent = nullptr);

}  // namespace kinovar::stored_tests
