// The lines of a text file as the viewer needs them. Line ends are found as far as they are asked
// for, so a long file opens at once and is never held in memory: only where each line ends is
// kept, and a line's text is read when it is shown or searched. A file without line ends (a
// binary file) is one long line of which only the beginning is ever read.
#pragma once
#include <QFile>
#include <QString>
#include <vector>

namespace kinovar::file_windows {

class TextLines {
 public:
  // False with errorString() when the file cannot be read.
  bool open(const QString& path);
  QString errorString() const { return error_; }
  const QString& path() const { return path_; }

  // Lines found so far, and whether that is all of them.
  int count() const { return int(ends_.size()); }
  bool complete() const { return complete_; }
  // Reads on for at most `bytes` more bytes; the number of lines found.
  int scan(qint64 bytes);
  // Scans until line `line` (0-based) is found or the file ends; whether it exists.
  bool reach(int line);

  // A line's text without its line end, at most `maxChars` characters. UTF-8 where the line is
  // valid UTF-8, else Latin-1 (the text exports' own); control characters show as U+FFFD and
  // a tab as a blank.
  QString text(int line, int maxChars) const;

  // The first line from `from` on whose text holds `what` without regard to letter case; -1
  // when none does. Scans as far as it searches.
  int find(const QString& what, int from);

 private:
  qint64 startOf(int line) const { return line == 0 ? 0 : ends_[size_t(line - 1)] + 1; }

  mutable QFile file_;
  QString path_;
  QString error_;
  std::vector<qint64> ends_;  // offset of each line's end (its '\n', or the file's end)
  qint64 scanned_ = 0;
  qint64 size_ = 0;
  bool complete_ = false;
};

}  // namespace kinovar::file_windows
