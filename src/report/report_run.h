// A printed report from start to end: it names its procedure for the error reporter, translates
// the layout's constant texts, lays the rows out under the progress window "Report Progress..."
// and shows the pages in the preview; it returns when the preview closes.
//
//   ReportRun run(QStringLiteral("PrintMachines"), machineListLayout(),
//                 std::make_unique<TableRows>(TableOrder{u"MACHINE"_s, u"MAC:MACHINEKEY"_s}));
//   run.run(parent);
//
// Cancel in the progress window ends the report; whether the preview then shows the pages made
// so far is the caller's choice (previewWhenCancelled).
//
// For tests: with a PDF folder set (writePdfInstead(), or the environment variable
// KINOVAR_REPORT_PDF naming a folder) every report writes <folder>/<procedure>.pdf instead of
// opening the preview, and an observer sees every document laid out.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "report/report_document.h"
#include "report/report_layout.h"
#include "report/row_source.h"

class QWidget;

namespace kinovar::report {

struct ReportOutcome {
  bool opened = false;     // the rows could be read
  bool cancelled = false;  // the user cancelled the progress window
  bool printed = false;    // the user printed from the preview
  int pages = 0;
  QString pdfFile;         // the file written instead of the preview
};

class ReportRun {
 public:
  ReportRun(QString procedure, ReportLayout layout, std::unique_ptr<RowSource> source);
  ~ReportRun();

  ReportRun& previewWhenCancelled(bool show = true);
  ReportRun& userText(const QString& text);

  ReportOutcome run(QWidget* parent = nullptr);
  const ReportDocument& document() const { return document_; }

  static void writePdfInstead(const QString& folder);
  static QString pdfFolder();
  using Observer = std::function<void(const QString& procedure, const ReportDocument& document)>;
  static void setObserver(Observer observer);

 private:
  enum class Laid { NotOpened, Cancelled, Finished };
  Laid layOut(QWidget* parent);

  QString procedure_;
  ReportLayout layout_;
  std::unique_ptr<RowSource> source_;
  QString userText_;
  bool previewWhenCancelled_ = false;
  ReportDocument document_;
};

// The layout's constant texts (title, texts, check-box labels, page-number patterns) through
// TranslateString; values are never translated.
void translateLayout(ReportLayout& layout);

}  // namespace kinovar::report
