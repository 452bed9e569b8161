/*
 * Builds the refusals a START can meet and shows them. Each check gives a StartRefusal, a null
 * text or nullopt when it passes. refuseStart puts the refusal's text into the info line, then
 * tellRefusal raises the message box only when `box` is set. angleRefusal walks the two angle
 * channels in order and stops at the first that fails.
 */
#include "multichannel_test/start_checks.h"

#include "translation/tp_str.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"

namespace kinovar::multichannel_test {

StartRefusal refusalInBox(const char* text, std::optional<int> number) {
  QString shown = translated(text);
  if (number) shown = shown.arg(*number);
  return {.text = shown, .box = true};
}

const char* missingPersonOrExercise(int32_t person, int32_t exercise) {
  // Person is checked before exercise, so when both are 0 only "Select person" comes back.
  if (person == 0) return shownText("Select person");
  if (exercise == 0) return shownText("Select exercise");
  return nullptr;
}

StartRefusal platformToChoose() {
  return {.text = translated("Select force platform to use on the %1 tab").arg(translated("Force platform")), .box = true};
}

void tellRefusal(const StartRefusal& refusal) {
  if (refusal.box) PromptService::tellTranslated(refusal.text, translated("Error"), PromptIcon::Exclamation);
}

void refuseStart(QString& info, const StartRefusal& refusal) {
  info = refusal.text;
  tellRefusal(refusal);
}

std::optional<StartRefusal> angleRefusal(const std::array<bool, 2>& inUse, const std::array<QString, 2>& sensors,
                                         const std::array<QString, 2>& joints, const std::function<bool(int)>& load) {
  for (size_t i = 0; i < inUse.size(); ++i) {
    if (!inUse[i]) continue;
    // trimmed() makes a name of spaces alone count as not chosen.
    if (sensors[i].trimmed().isEmpty()) return refusalInBox(shownText("Select Angle sensor to use"));
    if (joints[i].trimmed().isEmpty()) return refusalInBox(shownText("Name joint to measure"));
    // A missing `load` refuses like a failed lookup. Channels are passed 1-based, so index 0 asks
    // for sensor 1. This refusal has `box` false, so only the info line says it.
    if (!load || !load(int(i) + 1))
      return StartRefusal{
          .text = translated(shownText("Angle sensor %1 is not registered"))
                      .arg(sensors[i].trimmed()),
          .box = false};
  }
  return std::nullopt;
}

}  // namespace kinovar::multichannel_test
