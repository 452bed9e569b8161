/*
 * Supplies what the stored-test lists share: an ATHLETE join on a test's person field, the current
 * person's id as a tab range, and an own button that runs SelectAthlete and then an optional
 * callback.
 */
#include "stored_tests/stored_test_browse.h"

#include "tables/record.h"
#include "tables/table_access.h"
#include "registers/person_register.h"

namespace kinovar::stored_tests {

using namespace browse_form;

JoinLayout personJoin(const QString& personField) {
  return {QStringLiteral("ATHLETE"), QStringLiteral("ATH:AthIdCodeKey"), {{personField, QStringLiteral("ATH:ATHID")}}};
}

QVariantList currentPersonRange() {
  return {tables::TableAccess::of(u"ATHLETE").record().get<int32_t>(u"ATH:ATHID")};
}

OwnButtonLayout selectPersonButton(const QString& text, const QString& objectName, const QString& tab,
                                   std::function<void()> chosen) {
  return OwnButtonLayout{
      .text = text,
      .objectName = objectName,
      .request = Request::Select,
      .procedure =
          [chosen = std::move(chosen)] {
            registers::SelectAthlete();
            // chosen runs only when the thread context's response after the picker is Completed;
            // an empty function is skipped.
            if (chosen && ThreadContext::current().response == Response::Completed) chosen();
          },
      .tab = tab,
  };
}

}  // namespace kinovar::stored_tests
