#include "conversion/conversion.h"
#include "conversion/progress_window.h"

#include "core/thread_context.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"
#include "platform/help_viewer.h"
#include "platform/prompt.h"

#include <QCoreApplication>

namespace kinovar::conversion {

bool CheckFilesConsistency(QWidget* parent) {
  ThreadContext& context = ThreadContext::current();
  // Called from the copy window too: give its name back afterwards.
  const QString caller = context.procedureName;
  context.procedureName = QStringLiteral("CheckFilesConsistency");
  ConversionProgressWindow window(parent);
  TranslateWhenShown(&window);
  HelpViewer help;
  help.Init(QStringLiteral("kvq75x.chm"), 123);
  window.show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  const ConversionOutcome outcome = runConversionChain(window);

  window.finish();
  help.Kill();
  if (!outcome.succeeded()) {
    // The table names and reasons are shown as they are; only the sentence is translated.
    PromptService::tellTranslated(translated("Some data could not be converted:") +
                                      QStringLiteral("\n\n") + outcome.problems.join(QLatin1Char('\n')),
                                  translated("Checking files..."));
  }
  context.procedureName = caller;
  return outcome.succeeded();
}

}  // namespace kinovar::conversion
