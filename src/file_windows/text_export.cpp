#include "file_windows/text_export.h"

#include <QDir>
#include <QFile>

#include "core/work_progress.h"
#include "file_windows/export_names.h"
#include "platform/file_replacement.h"
#include "platform/program_folder.h"
#include "report/progress_run.h"
#include "platform/prompt.h"
#include "tables/catalogue/catalogue.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"
#include "translation/tp_str.h"

namespace kinovar::file_windows {

using tables::TableAccess;

TextExport::TextExport() : table_(&TableAccess::of(u"ASCII2")), name_(tables::catalogue::asciiFileName()) {
  // A name given in the dialog whose export never came is not told with a later one.
  if (userNamedTextExport() != name_) userNamedTextExport().clear();
  if (name_.trimmed().isEmpty()) {
    // An empty name would name the program folder itself.
    tables::showMessage(tables::TableMessage::FileCreation, {QStringLiteral("ASCII2"), QStringLiteral("no file name")});
    return;
  }
  ProgramFolder::makeFolderOf(name_);  // a failure shows as the file's own below
  QString reason;
  aside_ = makeAsideFile(ProgramFolder::resolve(name_), &reason);
  if (aside_.isEmpty()) {
    // Told by the name the user gave: the aside file is none of the user's.
    tables::showMessage(tables::TableMessage::FileCreation, {name_, reason});
    return;
  }
  // The table opens the file its name names; the lines go aside until the export is whole.
  QString& name = tables::catalogue::asciiFileName();
  name = aside_;
  ok_ = table_->create(tables::Prompting::Silent);
  name = name_;
  if (!ok_) {
    QString why = table_->errorText();
    dropAsideFile(aside_, &why);
    aside_.clear();
    tables::showMessage(tables::TableMessage::FileCreation, {name_, why});
  }
}

TextExport::~TextExport() {
  if (!closed_) close(false);
}

bool TextExport::add(const QString& line) {
  if (!writeBatch()) return false;
  if (WorkProgress::cancelled()) return ok_ = false;
  // The first line lost is told; the lines after it are not tried.
  ok_ = table_->appendLine(line, tables::Prompting::Interactive);
  return ok_;
}

bool TextExport::add(const QStringList& lines) {
  // The text table ends each line it appends; lines joined by line ends are written as they are.
  return lines.isEmpty() || add(lines.join(QLatin1Char('\n')));
}

bool TextExport::addBatched(const QString& line) {
  if (!ok_) return false;
  if (batch_.isEmpty()) batch_.reserve(kLinesPerWrite);
  batch_ << line;
  return batch_.size() < kLinesPerWrite || writeBatch();
}

bool TextExport::writeBatch() {
  if (batch_.isEmpty()) return ok_;
  // Emptied first: add() writes the kept lines before its own.
  const QString lines = batch_.join(QLatin1Char('\n'));
  batch_.clear();
  return add(lines);
}

bool TextExport::close(bool whole) {
  closed_ = true;
  batch_.clear();
  if (table_->isOpen()) table_->close();
  if (aside_.isEmpty()) return false;
  if (!whole) {
    dropAsideFile(aside_);
    return false;
  }
  QString reason;
  if (replaceWithPart(aside_, ProgramFolder::resolve(name_), &reason)) return true;
  tables::showMessage(tables::TableMessage::FileCreation, {name_, reason});
  return false;
}

void tellWritten(const QStringList& paths) {
  if (paths.isEmpty()) return;
  QStringList lines;
  for (const QString& path : paths) lines << translated("The file %1 was written.").arg(QDir::toNativeSeparators(path));
  // After the progress window has gone: the work it showed is done.
  report::tellWhenProgressEnds([text = lines.join(QLatin1Char('\n'))] {
    PromptService::tellTranslated(text, translated("Information"), PromptIcon::Information);
  });
}

bool TextExport::finish() {
  if (closed_) return ok_;
  writeBatch();
  ok_ = close(ok_ && !WorkProgress::cancelled());
  // Nothing else shows that an export worked or where its file is; a file named in the dialog is
  // told once.
  QString& named = userNamedTextExport();
  if (ok_ && !named.isEmpty() && named == tables::catalogue::asciiFileName()) {
    tellWritten({ProgramFolder::resolve(named)});
    named.clear();
  }
  return ok_;
}

}  // namespace kinovar::file_windows
