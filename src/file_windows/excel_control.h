// "Excel control": the window of an open Excel session, on a logical thread of its own. It shows
// where the next export starts (row and column), follows every change of that place, lets the
// user move it, asks the open curve or report window for its next export (Ctrl+E), shows the
// session's workbook file and opens it again, and ends the session ("Terminate Excel session" or
// the close box). ExcelSession::begin() opens it.
#pragma once
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kinovar {
class ThreadContext;
}

namespace kinovar::browse_form {
class WindowController;
}  // namespace kinovar::browse_form

namespace kinovar::file_windows {

class ExcelControlWindow : public QWidget {
 public:
  // The highest start row the window offers.
  static constexpr int kMaxRow = 100000;

  explicit ExcelControlWindow(ThreadContext& context);
  ~ExcelControlWindow() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void follow();
  void showWorkbook();

  std::unique_ptr<browse_form::WindowController> controller_;
  QSpinBox* row_ = nullptr;
  QComboBox* column_ = nullptr;
  QLabel* file_ = nullptr;
  QPushButton* open_ = nullptr;
};

// The opener of the session window's logical thread (provided as "ExcelControl").
QWidget* ExcelControl(ThreadContext& context);

}  // namespace kinovar::file_windows
