/*
 * Maps link outcomes to their untranslated messages and says them through the prompt service. A
 * lost unit or a failed write goes through the once-per-loss notice of unit_link. The two
 * line-setting errors are translated only up to their colon.
 */
#include "link/link_outcome.h"

#include <QString>

#include "link/link_hold.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"

namespace kinovar {

const char* linkOutcomeText(LinkOutcome outcome) {
  switch (outcome) {
    case LinkOutcome::NotConnected:
    case LinkOutcome::Lost:
    // A unit that did not open, went away or did not take its bytes all share one message.
    case LinkOutcome::WriteFailed: return shownText("Kinovar is not connected");
    case LinkOutcome::PortUnavailable: return shownText("The selected COM port is not available or Kinovar is not connected");
    case LinkOutcome::NoLineSettings: return "BuildCommDcbError: 0";
    case LinkOutcome::LineRefused: return "SetCommStateError: 0";
    case LinkOutcome::HeldByTest: return kLinkHeldByTestText;
    case LinkOutcome::Pending:
    case LinkOutcome::Done:
    case LinkOutcome::NotOpen:
    case LinkOutcome::Cancelled: break;
  }
  return nullptr;
}

void tellLinkOutcome(LinkOutcome outcome) {
  switch (outcome) {
    case LinkOutcome::Lost:
    // Said at most once per loss; nothing more is shown here.
    case LinkOutcome::WriteFailed: tellNotConnectedOnce(); return;
    case LinkOutcome::NotConnected:
    case LinkOutcome::PortUnavailable:
      takeNotConnectedNotice();  // this open said it: a loss found by a reader now is not said again
      break;
    case LinkOutcome::NoLineSettings:
    case LinkOutcome::LineRefused: {
      // The fixed part is translated, the value after it is not.
      const QString text = QString::fromLatin1(linkOutcomeText(outcome));
      // "BuildCommDcbError: 0" has its colon at 17, so colon is 18, the first 19 characters (space
      // included) are translated and "0" is appended as it stands.
      const qsizetype colon = text.indexOf(QLatin1Char(':')) + 1;
      PromptService::tell(PromptService::translate(text.left(colon + 1)) + text.mid(colon + 1));
      return;
    }
    default: break;
  }
  // NotConnected, PortUnavailable and HeldByTest show their text here; Pending, Done, NotOpen and
  // Cancelled give null and say nothing.
  if (const char* text = linkOutcomeText(outcome)) PromptService::tell(QString::fromLatin1(text));
}

}  // namespace kinovar
