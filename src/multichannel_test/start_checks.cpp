#include "multichannel_test/start_checks.h"

#include "platform/prompt.h"
#include "platform/shown_text.h"

namespace kinovar::multichannel_test {

QString missingPersonOrExercise(int32_t person, int32_t exercise) {
  if (person == 0) return QStringLiteral("Select person");
  if (exercise == 0) return QStringLiteral("Select exercise");
  return {};
}

void refuseStart(const QString& text) {
  PromptService::ask(text, QStringLiteral("Error"), PromptIcon::Information, ButtonOk, ButtonOk);
}

bool anglesReady(const std::array<bool, 2>& inUse, const std::array<QString, 2>& sensors,
                 const std::array<QString, 2>& joints, const std::function<bool(int)>& load) {
  for (size_t i = 0; i < inUse.size(); ++i) {
    if (!inUse[i]) continue;
    const char* reason = sensors[i].trimmed().isEmpty() ? shownText("Select Angle sensor to use")
                         : joints[i].trimmed().isEmpty() ? shownText("Name joint to measure")
                                                         : nullptr;
    if (reason) refuseStart(QString::fromLatin1(reason));
    if (reason || !load || !load(int(i) + 1)) return false;
  }
  return true;
}

}  // namespace kinovar::multichannel_test
