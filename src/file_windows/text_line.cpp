/*
 * Builds the lines of the text exports. Each piece is translated where that applies, then clipped
 * of trailing blanks, then joined.
 */
#include "file_windows/text_line.h"

#include "translation/tp_str.h"

namespace kinovar::file_windows {

QString clipped(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
  return text.left(n);
}

QString labelLine(const QString& label, const QString& value) {
  return TranslateString(label) + QLatin1Char(' ') + clipped(value);
}

QString fieldLine(const QStringList& fields) {
  QStringList line;
  line.reserve(fields.size());
  for (const QString& field : fields) line << clipped(field);
  return line.join(QLatin1Char(';'));
}

QString titleLine(const QStringList& titles, Titles translation, QStringView separator) {
  QStringList line;
  line.reserve(titles.size());
  for (const QString& title : titles)
    line << clipped(translation == Titles::Translated ? TranslateString(title) : title);
  return line.join(separator);
}

}  // namespace kinovar::file_windows
