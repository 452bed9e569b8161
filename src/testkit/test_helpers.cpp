#include "testkit/test_helpers.h"

#include "platform/prompt.h"
#include "platform/sound_cues.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"

namespace kinovar::testkit {

namespace {
int beepCount = 0;
}

void AcceptedTrialBeep() {
  ++beepCount;
  // A tone of its own: the desktop's bell is silent on most Linux desktops. Silent without a
  // sound device or with KINOVAR_SILENT set.
  SoundCues::tone(150, 16);
}

int beeps() { return beepCount; }

bool MayDropUnsavedData(bool unsaved) {
  if (!unsaved) return true;
  return PromptService::ask(QStringLiteral("Unsaved data will be lost, OK?"), QStringLiteral("Warning"),
                            PromptIcon::Exclamation, ButtonYes | ButtonNo, ButtonYes) == ButtonYes;
}

trials::ProgramSettings shellProgramSettings() {
  return trials::ProgramSettings{.loadUnit = [] { return glo().loadUnit; }, .sideName = SideNames};
}

}  // namespace kinovar::testkit
