#include "file_windows/text_export.h"

#include "file_windows/export_names.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "tables/catalogue/catalogue.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"
#include "translation/tp_str.h"

namespace kinovar::file_windows {

using tables::TableAccess;

TextExport::TextExport() : table_(&TableAccess::of(u"ASCII2")) {
  const QString& name = tables::catalogue::asciiFileName();
  // A name given in the dialog whose export never came is not told with a later one.
  if (userNamedTextExport() != name) userNamedTextExport().clear();
  if (name.trimmed().isEmpty()) {
    // An empty name would name the program folder itself.
    tables::showMessage(tables::TableMessage::FileCreation, {QStringLiteral("ASCII2"), QStringLiteral("no file name")});
    return;
  }
  makeFolderOf(name);  // a failure shows as the file's own below
  ok_ = table_->create();
}

TextExport::~TextExport() {
  writeBatch();
  if (table_->isOpen()) table_->close();
}

bool TextExport::add(const QString& line) {
  if (!writeBatch()) return false;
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

bool TextExport::finish() {
  writeBatch();
  if (table_->isOpen()) table_->close();
  // Nothing else shows that an export worked or where its file is; a file named in the dialog is
  // told once.
  QString& named = userNamedTextExport();
  if (ok_ && !named.isEmpty() && named == tables::catalogue::asciiFileName()) {
    PromptService::tellTranslated(
        translated("The file %1 was written.").arg(ProgramFolder::resolve(named)),
        translated("Information"), PromptIcon::Information);
    named.clear();
  }
  return ok_;
}

}  // namespace kinovar::file_windows
