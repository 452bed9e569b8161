#include "testkit/test_helpers.h"

#include <QApplication>

#include "platform/prompt.h"

namespace kinovar::testkit {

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
