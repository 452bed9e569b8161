// What the lists of stored tests share: the person joined to each test, and the sort tab that
// lists the tests of one person with the button that chooses that person (the person picker,
// which leaves the chosen person as the current ATHLETE record).
#pragma once
#include <QVariantList>
#include <functional>

#include "browse_form/browse_layout.h"

namespace kinovar::stored_tests {

// ATHLETE joined by its id to the test's `personField`; a test whose person is gone lists with
// an empty name.
browse_form::JoinLayout personJoin(const QString& personField);

// The range of a tab keyed by person id: the id of the current ATHLETE record on the context.
QVariantList currentPersonRange();

// An own button that runs the person picker with the select request, shown on the sort tab
// `tab`; `chosen` runs after the picker ended with a person chosen.
browse_form::OwnButtonLayout selectPersonButton(const QString& text, const QString& objectName, const QString& tab,
                                   std::function<void()> chosen = {});

}  // namespace kinovar::stored_tests
