// The small window the data check shows while it converts: the step's info text, the records to
// convert, the records converted so far and a bar of the percentage. The user cannot close it
// while the chain runs; the chain closes it when it has ended.
#pragma once
#include "conversion/conversion_chain.h"

#include <QElapsedTimer>
#include <QProgressDialog>

class QLabel;

namespace kinovar::conversion {

class ConversionProgressWindow : public QProgressDialog, public ConversionView {
 public:
  explicit ConversionProgressWindow(QWidget* parent = nullptr);

  void showInfo(const QString& text) override;
  void showCounts(qint64 toConvert, qint64 converted, int percent) override;
  // The chain has ended: the window may close, and closes.
  void finish();

  const QString& infoText() const { return info_; }
  qint64 recordsToConvert() const { return toConvert_; }
  qint64 convertedRecords() const { return converted_; }
  // What the label shows now: the info text and both counts.
  QString shownText() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void redraw(bool now);

  QLabel* label_;
  QString info_;
  qint64 toConvert_ = 0;
  qint64 converted_ = 0;
  int percent_ = 0;
  QElapsedTimer sinceRedraw_;
  bool finished_ = false;
};

}  // namespace kinovar::conversion
