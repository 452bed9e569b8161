/*
 * Adds a Correct Load button to a record form and, on each click, runs the load-correction dialog
 * over four load figures of the form's record. The figures are read through the caller's
 * LoadFields and shown in the program's load unit. They are then corrected by applyLoadCorrection
 * and written back, and the caller's optional adjustment is given the old and new totals. The same
 * LoadAnswer object is passed to every click of one button.
 */
#include "records/form_load_correction.h"

#include <QPushButton>
#include <memory>

#include "browse_form/record_form.h"
#include "browse_form/record_store.h"
#include "records/correct_load_dialog.h"
#include "records/load_correction.h"
#include "shell/global_data.h"
#include "tables/record.h"

namespace kinovar::records {

namespace {

LoadFigures figuresOf(const tables::Record& record, const LoadFields& fields) {
  return {record.get<float>(fields.bodyWeight), record.get<float>(fields.percentage),
          record.get<float>(fields.externalLoad), record.get<float>(fields.total)};
}

void setFigures(tables::Record& record, const LoadFields& fields, const LoadFigures& figures) {
  record.set(fields.bodyWeight, figures.bodyWeight);
  record.set(fields.percentage, figures.percentage);
  record.set(fields.externalLoad, figures.externalLoad);
  record.set(fields.total, figures.total);
}

void correctLoad(RecordForm& form, const LoadFields& fields, const LoadAdjustment& adjust, LoadAnswer& answer) {
  const int32_t loadUnit = glo().loadUnit;
  // The figures offered in the dialog are converted into the program's load unit and read before
  // the controls are taken.
  const LoadFigures shown = shownLoadFigures(figuresOf(form.record(), fields), loadUnit);
  form.takeControls();
  CorrectLoad(answer.type, answer.value, shown.bodyWeight, shown.percentage, shown.externalLoad, &form);
  // Read after takeControls, so these stored figures include edits still waiting in the controls.
  const LoadFigures stored = figuresOf(form.record(), fields);
  const LoadCorrection correction = applyLoadCorrection(stored, answer, loadUnit);
  if (correction.applied) {
    setFigures(form.record(), fields, correction.figures);
    if (adjust) adjust(form, stored.total, correction.figures.total);
    // A stored record that was written holds everything the form had; anything else waits for OK.
    // A failed write has been told by the table layer.
    const bool written = form.request() == Request::Change && updateRecord(form.primary());
    // A successful write clears the changed mark; otherwise the form stays marked, so OK still
    // saves the corrected figures.
    form.markChanged(!written);
  }
  // Runs whether or not a correction was applied, so the controls always show the record as it now
  // stands.
  form.display();
}

}  // namespace

QPushButton* addCorrectLoadButton(RecordForm& form, const QString& tab, LoadFields fields, LoadAdjustment adjust) {
  auto* button = new QPushButton(QStringLiteral("Correct Load"));
  button->setObjectName(QStringLiteral("CorrectLoadButton"));
  // A view-only form gets the button disabled.
  button->setEnabled(form.request() != Request::View);
  form.addControl(tab, QString(), button);
  auto answer = std::make_shared<LoadAnswer>();
  // The form is the connection's context, so the lambda, which holds a reference to the form,
  // stops being called once the form is gone.
  QObject::connect(button, &QPushButton::clicked, &form,
                   [&form, fields = std::move(fields), adjust = std::move(adjust), answer] {
                     correctLoad(form, fields, adjust, *answer);
                   });
  return button;
}

}  // namespace kinovar::records
