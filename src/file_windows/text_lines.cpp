#include "file_windows/text_lines.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <cstring>

namespace kinovar::file_windows {

namespace {

constexpr qint64 kChunk = 1 << 20;
// A search looks at this much of each line: enough for any text line, and a binary file's
// endless "line" is not read whole.
constexpr int kSearchedChars = 1 << 16;

QString decoded(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);  // a sequence cut at the end stays pending, no error
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  for (QChar& c : text) {
    if (c == QLatin1Char('\t'))
      c = QLatin1Char(' ');
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      c = QChar(QChar::ReplacementCharacter);
  }
  return text;
}

}  // namespace

bool TextLines::open(const QString& path) {
  path_ = path;
  ends_.clear();
  scanned_ = 0;
  complete_ = false;
  file_.close();
  if (QFileInfo(path).isDir()) {
    error_ = QStringLiteral("It is a folder");
    return false;
  }
  file_.setFileName(path);
  if (!file_.open(QIODevice::ReadOnly)) {
    error_ = file_.errorString();
    return false;
  }
  size_ = file_.size();
  error_.clear();
  return true;
}

int TextLines::scan(qint64 bytes) {
  if (complete_ || !file_.isOpen()) return 0;
  const int before = count();
  const qint64 stop = std::min(size_, scanned_ + std::max<qint64>(bytes, 1));
  QByteArray chunk;
  while (scanned_ < stop) {
    if (!file_.seek(scanned_)) break;
    chunk = file_.read(std::min(kChunk, stop - scanned_));
    if (chunk.isEmpty()) break;  // a read error ends the file here
    const char* data = chunk.constData();
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(chunk.end() - p))));
         ++p)
      ends_.push_back(scanned_ + (p - data));
    scanned_ += chunk.size();
  }
  if (scanned_ >= size_ || chunk.isEmpty()) {
    complete_ = true;
    // The last line has no line end of its own.
    if (startOf(count()) < scanned_) ends_.push_back(scanned_);
  }
  return count() - before;
}

bool TextLines::reach(int line) {
  while (line >= count() && !complete_) scan(kChunk);
  return line >= 0 && line < count();
}

QString TextLines::text(int line, int maxChars) const {
  if (line < 0 || line >= count()) return {};
  const qint64 start = startOf(line);
  const qint64 length = std::min<qint64>(ends_[size_t(line)] - start, qint64(maxChars) * 4);
  if (length <= 0 || !file_.seek(start)) return {};
  QByteArray bytes = file_.read(length);
  if (bytes.endsWith('\r')) bytes.chop(1);
  return decoded(bytes).left(maxChars);
}

int TextLines::find(const QString& what, int from) {
  if (what.isEmpty()) return -1;
  for (int line = std::max(from, 0); reach(line); ++line)
    if (text(line, kSearchedChars).contains(what, Qt::CaseInsensitive)) return line;
  return -1;
}

}  // namespace kinovar::file_windows
