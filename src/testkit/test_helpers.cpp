#include "testkit/test_helpers.h"

#include <QApplication>
#include <QDate>

#include "core/day_time.h"
#include "platform/prompt.h"

namespace kinovar::testkit {

int32_t AgeInYears(int32_t birthDay, int32_t day) {
  const QDate birth = daytime::toDate(birthDay);
  const QDate on = daytime::toDate(day);
  if (!birth.isValid() || !on.isValid() || birth > on) return 0;
  int32_t years = on.year() - birth.year();
  if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day())) --years;
  return years;
}

namespace {
int beepCount = 0;
}

void AcceptedTrialBeep() {
  ++beepCount;
  // The system's bell has no pitch or length of its own to set; frequency code 150 and duration
  // 16 are what the trial logic asks for.
  if (qEnvironmentVariableIsEmpty("KINOVAR_SILENT")) QApplication::beep();
}

int beeps() { return beepCount; }

bool MayDropUnsavedData(bool unsaved) {
  if (!unsaved) return true;
  return PromptService::ask(QStringLiteral("Unsaved data will be lost, OK?"), QStringLiteral("Warning"),
                            PromptIcon::Exclamation, ButtonYes | ButtonNo, ButtonYes) == ButtonYes;
}

}  // namespace kinovar::testkit
