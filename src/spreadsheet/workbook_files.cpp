/*
 * Gives each new workbook a file name in the export folder and writes changed workbooks as xlsx
 * files. A workbook whose write fails is kept in a process-wide list and tried again first on the
 * next save, so one later export may write several workbooks. The first successful write of a
 * workbook opens its file through the installed opener or the desktop; later writes only tell the
 * user where the export went. All failures of one save are reported together in a single message.
 */
#include "spreadsheet/workbook_files.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/xlsx_file.h"
#include "translation/tp_str.h"

namespace kinovar::spreadsheet {

namespace {

struct Store {
  // Names handed out in this process, so two workbooks created within the same second, before
  // either file exists, still get different names.
  QSet<QString> givenNames;
  std::vector<std::shared_ptr<Workbook>> unsaved;
  WorkbookFiles::Opener opener;
};

Store& store() {
  static Store instance;
  return instance;
}

void openOnDesktop(const QString& path) {
  // Without a desktop (headless runs) there is nobody to show the file to.
  const QString platform = QGuiApplication::platformName();
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || platform == QLatin1String("offscreen") ||
      platform == QLatin1String("minimal"))
    return;
  // Without a spreadsheet program the written file would otherwise go unnoticed.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    PromptService::tellTranslated(
        translated("The workbook %1 was written; no program was found to open it.")
            .arg(QDir::toNativeSeparators(path)),
        translated("Excel export"), PromptIcon::Information);
}

void open(const QString& path) {
  if (store().opener)
    store().opener(path);
  else
    openOnDesktop(path);
}

QString exportFolder() { return ProgramFolder::resolve(QStringLiteral("export")); }

QString freeFileName() {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  const QDir folder(exportFolder());
  QString name = QStringLiteral("Kinovar-%1.xlsx").arg(stamp);
  // The stamp has whole seconds only; a clash with a given name or an existing file tries
  // Kinovar-<stamp>-2.xlsx, then -3 and so on.
  for (int n = 2; store().givenNames.contains(name) || folder.exists(name); ++n)
    name = QStringLiteral("Kinovar-%1-%2.xlsx").arg(stamp).arg(n);
  store().givenNames.insert(name);
  return folder.filePath(name);
}

void tellUnwritten(const QStringList& failures) {
  const QString text = translated("The workbook could not be written:") + QLatin1Char('\n') +
                       failures.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                       translated("It is kept and written again after the next Excel export.");
  PromptService::tellTranslated(text, translated("Excel export"));
}

}  // namespace

std::shared_ptr<Workbook> WorkbookFiles::create() {
  auto workbook = std::make_shared<Workbook>();
  workbook->file = freeFileName();
  return workbook;
}

bool WorkbookFiles::save(const std::vector<std::shared_ptr<Workbook>>& changed) {
  Store& s = store();
  // The kept list is moved out and cleared, so only workbooks that fail this time go back into it;
  // kept workbooks are written before the changed ones, and a changed workbook already kept is not
  // added twice.
  std::vector<std::shared_ptr<Workbook>> due = std::move(s.unsaved);
  s.unsaved.clear();
  for (const auto& workbook : changed)
    if (workbook && std::find(due.begin(), due.end(), workbook) == due.end()) due.push_back(workbook);

  QStringList failures;
  QStringList added;
  for (const auto& workbook : due) {
    QString reason;
    if (!writeXlsx(*workbook, workbook->file, &reason)) {
      failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(workbook->file), reason);
      s.unsaved.push_back(workbook);
      continue;
    }
    // written marks the first success, so save opens a workbook's file at most once.
    if (!workbook->written) {
      workbook->written = true;
      open(workbook->file);
    } else {
      // The file was opened when first written; what a spreadsheet program shows of it is the
      // earlier file, so the user is told where this export went.
      added << QDir::toNativeSeparators(workbook->file);
    }
  }
  if (!added.isEmpty())
    PromptService::tellTranslated(translated("The export was added to the workbook %1.").arg(added.join(u", ")),
                                  translated("Excel export"), PromptIcon::Information);
  if (!failures.isEmpty()) tellUnwritten(failures);
  // True only when every due workbook was written, including those kept from earlier saves.
  return failures.isEmpty();
}

int WorkbookFiles::unsaved() { return int(store().unsaved.size()); }

void WorkbookFiles::setOpener(Opener opener) { store().opener = std::move(opener); }

bool WorkbookFiles::show(const Workbook& workbook) {
  // A workbook whose file does not exist is not opened, and the call returns false.
  if (!QFileInfo::exists(workbook.file)) return false;
  open(workbook.file);
  return true;
}

}  // namespace kinovar::spreadsheet
