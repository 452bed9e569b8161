#include "file_windows/text_export.h"

#include "file_windows/export_names.h"
#include "tables/catalogue/catalogue.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"

namespace kinovar::file_windows {

using tables::TableAccess;

TextExport::TextExport() : table_(&TableAccess::of(u"ASCII2")) {
  const QString& name = tables::catalogue::asciiFileName();
  if (name.trimmed().isEmpty()) {
    // An empty name would name the program folder itself.
    tables::showMessage(tables::TableMessage::FileCreation, {QStringLiteral("ASCII2"), QStringLiteral("no file name")});
    return;
  }
  makeFolderOf(name);  // a failure shows as the file's own below
  ok_ = table_->create();
}

TextExport::~TextExport() {
  if (table_->isOpen()) table_->close();
}

bool TextExport::add(const QString& line) {
  if (!ok_) return false;
  // The first line lost is told; the lines after it are not tried.
  ok_ = table_->appendLine(line, tables::Prompting::Interactive);
  return ok_;
}

bool TextExport::add(const QStringList& lines) {
  // The text table ends each line it appends; lines joined by line ends are written as they are.
  return lines.isEmpty() || add(lines.join(QLatin1Char('\n')));
}

bool TextExport::finish() {
  if (table_->isOpen()) table_->close();
  return ok_;
}

}  // namespace kinovar::file_windows
