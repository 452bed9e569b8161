/*
 * Helpers shared by the test windows: a counted tone for an accepted trial, a question before
 * unsaved rows are dropped, the telling of a failed swap of parked trials, and the settings a
 * test's logic reads. beepCount only grows, so a test compares beeps() before and after an action.
 */
#include "testkit/test_helpers.h"

#include "platform/prompt.h"
#include "platform/shown_text.h"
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

bool MayDropUnsavedData(bool unsaved, DropQuestion question) {
  if (!unsaved) return true;
  struct Asked {
    const char* text;
    unsigned buttons;
    PromptButton yes;
    PromptButton byDefault;
  };
  // Return keeps the rows: No is the default of every question that loses them.
  static constexpr Asked kUnsaved{shownText("Unsaved data will be lost, OK?"), ButtonYes | ButtonNo, ButtonYes, ButtonNo};
  static constexpr Asked kNotParked{shownText("The unsaved trials could not be parked. Unsaved data will be lost, OK?"),
                                    ButtonYes | ButtonNo, ButtonYes, ButtonNo};
  static constexpr Asked kSprintRun{shownText("Unsaved test(s] will be lost!"), ButtonOk | ButtonCancel, ButtonOk,
                                    ButtonCancel};
  // Any question other than NotParked and SprintRun, Unsaved included, falls back to kUnsaved.
  const Asked& asked = question == DropQuestion::NotParked ? kNotParked
                       : question == DropQuestion::SprintRun ? kSprintRun
                                                             : kUnsaved;
  // Only the question's affirmative button lets the rows go: for SprintRun only OK returns true,
  // and any other answer keeps them.
  return PromptService::ask(QString::fromLatin1(asked.text), QStringLiteral("Warning"), PromptIcon::Exclamation,
                            asked.buttons, asked.byDefault) == asked.yes;
}

bool swapWentThrough(trials::TrialParking::Swap swap) {
  const char* failure = trials::TrialParking::failureText(swap);
  if (failure) PromptService::tell(QString::fromLatin1(failure));
  return failure == nullptr;
}

bool swapCanBegin() {
  // When writing is possible nothing is told; otherwise the outcome is judged as a NotParked swap,
  // whose failure text, if there is one, is told before false is returned.
  return trials::TrialParking::canWrite() || swapWentThrough(trials::TrialParking::Swap::NotParked);
}

trials::ProgramSettings shellProgramSettings() {
  // The lambda reads glo().loadUnit each time it is called, so the logic sees the load unit in
  // force then, not when these settings were made.
  return trials::ProgramSettings{.loadUnit = [] { return glo().loadUnit; }, .sideName = SideNames};
}

}  // namespace kinovar::testkit
