/*
 * Writes an exchange file of a given kind for a list of tests. It asks for the base name, runs the
 * writer under the progress window, and then either tells the user the written path or reports
 * what kept the file from being whole.
 */
#include "file_windows/exchange_export.h"

#include <QDir>

#include "exchange/exchange_kind.h"
#include "exchange/exchange_writer.h"
#include "file_windows/export_names.h"
#include "file_windows/file_name_dialog.h"
#include "file_windows/text_export.h"
#include "platform/prompt.h"
#include "report/progress_run.h"
#include "translation/tp_str.h"

namespace kinovar::file_windows {

bool exportExchangeFile(const exchange::ExchangeKind& kind, const std::vector<int32_t>& testNumbers, QWidget* parent,
                        const std::vector<exchange::LevelOf>& levels) {
  // The name is cleared first, so a cancelled dialog cannot leave an earlier export's name to be
  // written again.
  exchangeName().clear();
  if (!ExportDataFileName(parent)) return false;
  exchange::WriteOutcome outcome;
  // outcome is captured by reference and read only after runWithProgress returns.
  report::runWithProgress(parent, [&] { outcome = exchange::writeExchangeFile(kind, exchangeName(), testNumbers, levels); });
  if (outcome.cancelled) return false;  // the user knows
  if (outcome.complete) {
    tellWritten({outcome.path});
    return true;
  }
  // Without a path from the writer, the base name from the dialog is shown instead.
  const QString file = outcome.path.isEmpty() ? exchangeName() : QDir::toNativeSeparators(outcome.path);
  const QString what = outcome.unchanged ? translated("The exchange file was not written; an earlier file of the name is kept:")
                                         : translated("The exchange file is not complete:");
  PromptService::tellTranslated(what + QLatin1Char(' ') + file + QStringLiteral("\n\n") + outcome.problems.join(QLatin1Char('\n')),
                                translated("Export to Kinovar format"));
  return false;
}

bool ExportAdvancedExchange(const std::vector<int32_t>& markedTests, QWidget* parent) {
  // The fixed extension selects the kind: .AD5 here and .PL5 below.
  return exportExchangeFile(*exchange::kindOfExtension(QStringLiteral("AD5")), markedTests, parent);
}

bool ExportPlatformExchange(const std::vector<int32_t>& markedTests, QWidget* parent) {
  return exportExchangeFile(*exchange::kindOfExtension(QStringLiteral("PL5")), markedTests, parent);
}

}  // namespace kinovar::file_windows
