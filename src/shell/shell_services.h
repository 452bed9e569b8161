// What the start-up road and the main frame call in the layers beside them: translation, the
// table layer and the unit link. Each service plugs its own functions in here when the program
// starts (installed by the layer itself or by main), so the road runs the same with the real
// services and with stand-ins in tests and benchmarks. A hook left empty does nothing.
#pragma once
#include <QString>
#include <functional>
#include <utility>

#include "link/link_worker.h"

class QWidget;

namespace kinovar {

// What the version check needs to know of the person tables.
struct PersonTables {
  bool currentHasRecords = false;  // the person table of this version holds records
  bool olderTablesExist = false;   // person tables of an earlier version are present
};

struct ShellServices {
  // Translation: a text in the user's language, the language load with its progress window,
  // a whole window, and the release of the loaded translations at the end.
  std::function<QString(const QString&)> translate;
  std::function<void(int languageId)> loadLanguage;
  std::function<void(QWidget* window)> translateWindow;
  std::function<void()> installPromptTranslation;
  std::function<void()> releaseTranslations;

  // Tables: the report work and scratch tables emptied at every start, and the person tables
  // as the version check sees them.
  std::function<void()> clearReportScratch;
  std::function<PersonTables()> personTables;

  // The unit link. Resets and opens run on the link worker; their tickets say how they ended.
  std::function<LinkTicket()> resetUnit;
  std::function<LinkTicket()> openUsbUnit;
  std::function<LinkTicket()> openComUnit;
  std::function<void()> closeUnitLink;
  // The external sprint display's port, closed at the end when it is open.
  std::function<void()> closeDisplayPort;

  // The text through `translate`, or unchanged without one.
  QString tr(const QString& text) const { return translate ? translate(text) : text; }
};

// The services of this process; start-up fills them with the real ones (see defaultServices()).
ShellServices& shellServices();

// The real services: translation through TPStr, the table layer and the unit link.
ShellServices defaultServices();

// Calls a hook when it is set.
template <class F, class... A>
void callHook(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

// Calls a link hook when it is set; without one there was nothing to do.
inline LinkTicket callLinkHook(const std::function<LinkTicket()>& hook) {
  return hook ? hook() : LinkTicket::finished(LinkOutcome::Done);
}

}  // namespace kinovar
