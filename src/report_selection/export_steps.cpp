/*
 * Carries out the export steps that report windows share: checking that tests are marked, running
 * the session workbook, asking the ASCII file name, writing an exchange file, and writing the
 * automatic exports in the export folder. writeAutomaticExports first refuses two names that are
 * one file. It then has each writer write its file, asking WorkSteps before each one, and commits
 * the set through ReplacedTogether only when every file was written and no cancel came. The
 * next-export request is held by a NextExportHolder made as the window's child, and its repeat
 * goes through the window's CommandGuard, so it waits while a command runs.
 */
#include "report_selection/export_steps.h"

#include <QDir>
#include <QFileInfo>

#include "charts/chart_output.h"
#include "core/work_progress.h"
#include "exchange/exchange_kind.h"
#include "file_windows/exchange_export.h"
#include "file_windows/export_names.h"
#include "file_windows/file_name_dialog.h"
#include "file_windows/text_export.h"
#include "file_windows/text_line.h"
#include "platform/file_replacement.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "report_selection/command_guard.h"
#include "shell/global_data.h"
#include "spreadsheet/excel_run.h"
#include "tables/catalogue/catalogue.h"
#include "tables/table_messages.h"
#include "translation/tp_str.h"
#include "trials/list_actions.h"

namespace kinovar::report_selection {

bool exportHasTests(size_t marked) {
  if (marked > 0) return true;
  // Zero is the only count refused; the message uses the Information icon, not a warning.
  trials::tellNoneMarked(PromptIcon::Information);
  return false;
}

void excelExport(const std::function<void(spreadsheet::ExcelRun&)>& write) {
  // finish() is called only after `write` has returned, so the workbook files are written with the
  // whole block in them.
  spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::SessionWorkbook);
  write(run);
  run.finish();
}

bool askTextFileName(QWidget* parent) {
  // Blanked first, so a name left over from an earlier export cannot pass the empty check below
  // when the dialog is cancelled.
  tables::catalogue::asciiFileName().clear();
  // A name of only spaces counts as empty, because trimmed() of "   " is empty.
  if (!file_windows::AsciiName(parent) || tables::catalogue::asciiFileName().trimmed().isEmpty()) {
    PromptService::tell(translated("Give the ASCII file a name"),
                        translated("Error"), PromptIcon::Exclamation);
    return false;
  }
  return true;
}

bool exchangeExport(const QString& extension, const std::vector<int32_t>& testNumbers, QWidget* parent) {
  // The marked check comes first, so with no tests no extension is looked up and no name dialog is
  // shown.
  if (!exportHasTests(testNumbers.size())) return false;
  const exchange::ExchangeKind* kind = exchange::kindOfExtension(extension);
  // An extension with no known kind gives false, and nothing is told here.
  return kind && file_windows::exportExchangeFile(*kind, testNumbers, parent);
}

namespace {

// Holds a window's answer to the next-export request; a child of the window, so both go together.
class NextExportHolder : public QObject {
 public:
  NextExportHolder(QObject* window, std::function<void()> exportAgain)
      : QObject(window), repeat_(window, [window, exportAgain = std::move(exportAgain)] {
          // Each request hands the lambda's own copy of exportAgain to the guard. The guard is
          // looked up through the window at that moment rather than held.
          CommandGuard::of(window).runWhenFree(exportAgain);
        }) {}

 private:
  // A member, so the repeat lives exactly as long as the holder, which is the window's child.
  spreadsheet::NextExportRepeat repeat_;
};

}  // namespace

void repeatOnNextExport(QObject* window, std::function<void()> exportAgain) {
  // The holder is owned by `window` through the QObject parent set in its constructor; the pointer
  // is not kept here.
  new NextExportHolder(window, std::move(exportAgain));
}

QString exportFolderProblem() {
  // Trimmed, so a folder setting of only spaces counts as not set.
  const QString folder = glo().exportPath.trimmed();
  if (folder.isEmpty()) return translated("No export folder is set (Setup - Default settings).");
  // A path that names a file rather than a folder also gives this message, since isDir() is false
  // for it.
  if (!QFileInfo(folder).isDir()) return translated("The export folder %1 does not exist.").arg(folder);
  return {};
}

ExportTarget automaticExportFile(const QString& name, const QString& extension) {
  // The folder is checked before the name, so when both fail, the folder problem is the one given.
  if (const QString problem = exportFolderProblem(); !problem.isEmpty()) return {.problem = problem};
  if (const QString problem = file_windows::exportNameProblem(name); !problem.isEmpty()) return {.problem = problem};
  // The dot is added here, so `extension` is passed without one: "txt", not ".txt".
  return {.path = QDir(glo().exportPath.trimmed()).filePath(file_windows::clipped(name) + QLatin1Char('.') + extension)};
}

namespace {

void tellNotWritten(const QString& path, const QString& reason) {
  // The path is shown with the platform's separators, for example backslashes on Windows.
  tables::showMessage(tables::TableMessage::FileCreation, {QDir::toNativeSeparators(path), reason});
}

}  // namespace

bool writeAutomaticExports(const std::vector<AutomaticFile>& files) {
  // An empty set gives true at once, with nothing told and no ReplacedTogether made.
  if (files.empty()) return true;
  // The names come from a register: two that are one file (one name, a link and its file, two
  // hard links) would make one file of two, and neither whole.
  for (auto file = files.begin(); file != files.end(); ++file)
    for (auto earlier = files.begin(); earlier != file; ++earlier)
      if (oneFile(earlier->path, file->path)) {
        // Only the later name of the pair is told. Each file is checked against every earlier one,
        // so 3 files make 3 checks, all done before any writer runs.
        tellNotWritten(file->path, translated("another file of this export has the same name"));
        return false;
      }
  // Made before the writes; every early return below leaves the set without commit().
  ReplacedTogether together;
  WorkSteps steps(int64_t(files.size()));
  for (const AutomaticFile& file : files)
    if (!steps.next() || !file.write(file.path)) return false;
  // This catches a cancel heard during the last writer, which no later next() would see.
  if (WorkProgress::cancelled()) return false;
  const QStringList written = together.paths();
  QString failed;
  QString reason;
  // On failure, commit() names the one path that could not be put in place and the reason, through
  // the two out-parameters.
  if (!together.commit(&failed, &reason)) {
    tellNotWritten(failed, reason);
    return false;
  }
  file_windows::tellWritten(written);
  return true;
}

bool writeGraphPicture(const charts::ChartModel& model, QSize size, const QString& fileName) {
  QString reason;
  if (charts::writePicture(model, size, fileName, &reason)) return true;
  // A cancel is told nothing. The message names the picture file resolved against the program
  // folder, not `fileName` as given.
  if (!WorkProgress::cancelled()) tellNotWritten(ProgramFolder::resolve(charts::pictureFileName(fileName)), reason);
  return false;
}

}  // namespace kinovar::report_selection
