#include "stored_tests/form_load_correction.h"

#include <QPushButton>
#include <memory>

#include "browse_form/record_form.h"
#include "browse_form/record_store.h"
#include "platform/prompt.h"
#include "stored_tests/correct_load_dialog.h"
#include "stored_tests/load_correction.h"
#include "shell/global_data.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::stored_tests {

using namespace browse_form;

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

enum class Outcome { Stored, Unsaved, Undone };

// Applies the correction to the form's record; a stored record is written with whatever the
// adjustment rewrote, in one transaction.
Outcome applyCorrection(RecordForm& form, const LoadFields& fields, const LoadAdjustment& adjust,
                        const LoadCorrection& correction) {
  const bool stored = form.request() == Request::Change;
  tables::TableAccess& table = form.primary();
  if (stored && !table.beginTransaction(tables::Prompting::Interactive)) return Outcome::Undone;
  const tables::Record before = form.record();
  setFigures(form.record(), fields, correction.figures);
  const Adjusted adjusted =
      adjust ? adjust(form, before.get<float>(fields.total), correction.figures.total) : Adjusted::InRecord;
  // A failed write has been told by the table layer, a refused adjustment by the form.
  const bool written = adjusted != Adjusted::Refused && stored && updateRecord(table);
  if (written && table.commit()) return Outcome::Stored;
  if (stored && !written) table.rollback();  // a failed commit has undone everything itself
  if (adjusted == Adjusted::InRecord) return Outcome::Unsaved;
  // Rows rewritten with the record went back with it: so does the record.
  form.record() = before;
  return Outcome::Undone;
}

void correctLoad(RecordForm& form, const LoadFields& fields, const LoadAdjustment& adjust, LoadAnswer& answer) {
  const int32_t loadUnit = glo().loadUnit;
  const LoadFigures shown = shownLoadFigures(figuresOf(form.record(), fields), loadUnit);
  form.takeControls();
  CorrectLoad(answer.type, answer.value, shown.bodyWeight, shown.percentage, shown.externalLoad, &form);
  const LoadCorrection correction = applyLoadCorrection(figuresOf(form.record(), fields), answer, loadUnit);
  if (correction.applied) {
    // A stored record that was written holds everything the form had; an undone correction
    // leaves the form as it was, edits and all.
    switch (applyCorrection(form, fields, adjust, correction)) {
      case Outcome::Stored:
        form.markChanged(false);
        // Written at once, as a stored test is corrected: a Cancel of the form afterwards would
        // seem to undo it.
        PromptService::tell(QStringLiteral("The load correction has been stored; Cancel on this form does not undo it"),
                            QStringLiteral("Information"), PromptIcon::Information);
        break;
      case Outcome::Unsaved: form.markChanged(true); break;
      case Outcome::Undone: break;
    }
  }
  form.display();
}

}  // namespace

QPushButton* addCorrectLoadButton(RecordForm& form, const QString& tab, LoadFields fields, LoadAdjustment adjust) {
  auto* button = new QPushButton(QStringLiteral("Correct Load"));
  button->setObjectName(QStringLiteral("CorrectLoadButton"));
  button->setEnabled(form.request() != Request::View);
  form.addControl(tab, QString(), button);
  auto answer = std::make_shared<LoadAnswer>();
  QObject::connect(button, &QPushButton::clicked, &form,
                   [&form, fields = std::move(fields), adjust = std::move(adjust), answer] {
                     correctLoad(form, fields, adjust, *answer);
                   });
  return button;
}

}  // namespace kinovar::stored_tests
