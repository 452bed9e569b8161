// What the export tests share: a workbook of one sheet "Sheet1" checked by openpyxl, the name
// dialog answered, and a text file's lines.
#pragma once
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <initializer_list>
#include <utility>

#include "spreadsheet/openpyxl_check.h"
#include "support/records_fixture.h"

namespace kinovar::reports_strength_jump {

// Complaints about `file` against the cells and the widths (column letter, characters); empty
// when there are none.
inline QString checkedSheet(const QString& file, const QJsonArray& cells,
                            std::initializer_list<std::pair<const char*, int>> widths, const QString& folder) {
  QJsonArray widthSpecs;
  for (const auto& [column, width] : widths)
    widthSpecs.append(QJsonObject{{QStringLiteral("sheet"), QStringLiteral("Sheet1")},
                                  {QStringLiteral("column"), QString::fromLatin1(column)},
                                  {QStringLiteral("width"), width}});
  return spreadsheet::testing::checkedByOpenpyxl(
      file,
      {{QStringLiteral("sheets"), QJsonArray{QStringLiteral("Sheet1")}},
       {QStringLiteral("active"), QStringLiteral("Sheet1")},
       {QStringLiteral("cells"), cells},
       {QStringLiteral("widths"), widthSpecs}},
      folder);
}

// Answers the next "Give the file a name" dialog with `name`, or closes it when `name` is empty.
inline void nameNextFile(kinovar::testing::ModalScript& script, const QString& name) {
  script.then([name](QWidget* dialog) {
    if (name.isEmpty()) {
      dialog->close();
      return;
    }
    kinovar::testing::type(dialog, "FILENAME", name);
    kinovar::testing::click(dialog, "BUTTONOK");
  });
}

// A text file's lines (Latin-1, "\n" ends); "<missing>" when it cannot be read.
inline QStringList fileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
  QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace kinovar::reports_strength_jump
