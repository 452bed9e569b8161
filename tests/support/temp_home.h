// A program folder and settings file of its own for one test, removed afterwards.
#pragma once
#include <QString>
#include <QTemporaryDir>

namespace kinovar::testing {

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  QString root() const { return dir_.path(); }
  QString path(const QString& relative) const { return dir_.filePath(relative); }

 private:
  QTemporaryDir dir_;
  QString previousRoot_;
  QString previousSettings_;
};

}  // namespace kinovar::testing
