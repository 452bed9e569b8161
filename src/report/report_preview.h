// The print preview of a report: one page at a time at the chosen zoom, page by page, a window
// to go to a page, and Print, which opens the system's printer dialog on the engine's printer
// and ends the preview when the pages have been printed. The window and its go-to-page window
// keep their places in the settings store (App, _PreviewWindow_ and _PreviewAskPagesWindow_).
#pragma once
#include <QDialog>
#include <QImage>

#include "report/report_document.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace kinovar::report {

class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  // Zoom choices besides a percentage.
  static constexpr int kWholePage = 0;
  static constexpr int kPageWidth = -1;

  // The document must outlive the window.
  explicit ReportPreview(const ReportDocument& document, QWidget* parent = nullptr);
  ~ReportPreview() override;

  // Shows `document` until the user closes the preview; true when the user printed from it. An
  // empty document opens no window: the user is told that there is nothing to show.
  static bool showDocument(const ReportDocument& document, QWidget* parent = nullptr);

  int currentPage() const { return page_; }  // 1-based
  int pageCount() const { return int(document_.pages.size()); }
  void showPage(int number);
  void setZoom(int percentOrChoice);
  int zoom() const { return zoom_; }
  // The system's printer dialog, then the pages chosen there; true when they were printed.
  bool print();
  // The go-to-page window.
  void askPage();
  bool printed() const { return printed_; }
  // The page as the view shows it now.
  const QImage& renderedPage() const { return rendered_; }

 protected:
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class PageView;
  void buildWindow();
  void render();
  double dotsPerInch() const;

  const ReportDocument& document_;
  int page_ = 1;
  int zoom_ = kPageWidth;
  bool printed_ = false;
  QImage rendered_;
  QScrollArea* scroll_ = nullptr;
  PageView* view_ = nullptr;
  QSpinBox* pageBox_ = nullptr;
  QLabel* pageCountText_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
};

}  // namespace kinovar::report
