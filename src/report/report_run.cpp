/*
 * Runs one report. It refuses a faulty layout, translates the layout's constant texts, then has a
 * ReportBuilder lay the rows out in short time slices under a progress window. The document that
 * results goes to the observer and then to either a PDF file or the preview. The PDF folder and
 * the observer are static, so they are shared by every run. The procedure name stays set in the
 * thread's context for the whole of run() and is put back when run() returns.
 */
#include "report/report_run.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include "core/thread_context.h"
#include "platform/prompt.h"
#include "report/progress_run.h"
#include "report/report_builder.h"
#include "report/report_painter.h"
#include "report/report_preview.h"
#include "report/report_printer.h"
#include "translation/tp_str.h"

namespace kinovar::report {

namespace {

// The slice bounds how long the builder runs before control goes back to the progress window,
// which keeps that window answering the user.
constexpr int kSliceMs = 25;  // work between two looks at the event queue
// The builder steps this many rows between checks of the clock.
constexpr qint64 kRowsPerStep = 16;

QString& pdfFolderSetting() {
  // The environment variable is read only on the first call; writePdfInstead() then overwrites the
  // stored value.
  static QString folder = qEnvironmentVariable("KINOVAR_REPORT_PDF");
  return folder;
}

ReportRun::Observer& observer() {
  static ReportRun::Observer seen;
  return seen;
}

void translateBand(Band& band) {
  // Only these kinds carry constant texts; every other item is left untouched.
  for (ReportItem& item : band.items)
    if (item.kind == ItemKind::Text || item.kind == ItemKind::CheckBox || item.kind == ItemKind::PageNumber)
      item.text = TranslateString(item.text);
}

// The procedure named for the error reporter while the report runs.
class ProcedureName {
 public:
  // The previous name is saved and put back by the destructor, so a report started during another
  // run restores the outer run's name.
  explicit ProcedureName(const QString& name) : context_(ThreadContext::current()), before_(context_.procedureName) {
    context_.procedureName = name;
  }
  ~ProcedureName() { context_.procedureName = before_; }

 private:
  ThreadContext& context_;
  QString before_;
};

}  // namespace

void translateLayout(ReportLayout& layout) {
  layout.title = TranslateString(layout.title);
  for (Band* band : {&layout.reportHeader, &layout.pageHeader, &layout.detail, &layout.pageFooter, &layout.closing})
    translateBand(*band);
  for (GroupLayout& group : layout.groups) {
    translateBand(group.header);
    translateBand(group.footer);
  }
}

ReportRun::ReportRun(QString procedure, ReportLayout layout, std::unique_ptr<RowSource> source)
    : procedure_(std::move(procedure)), layout_(std::move(layout)), source_(std::move(source)) {}

ReportRun::~ReportRun() = default;

ReportRun& ReportRun::previewWhenCancelled(bool show) {
  previewWhenCancelled_ = show;
  return *this;
}

ReportRun& ReportRun::userText(const QString& text) {
  userText_ = text;
  return *this;
}

void ReportRun::writePdfInstead(const QString& folder) { pdfFolderSetting() = folder; }

QString ReportRun::pdfFolder() { return pdfFolderSetting(); }

void ReportRun::setObserver(Observer seen) { observer() = std::move(seen); }

// Lays the rows out under the progress window.
ReportRun::Laid ReportRun::layOut(QWidget* parent) {
  // printerPage() makes the engine's printer if no one has used it yet.
  ReportBuilder builder(layout_, *source_, printerPage());
  if (!builder.start()) {
    // A source that cannot start still gets a document, made by finish().
    document_ = builder.finish(true);
    return Laid::NotOpened;
  }
  ProgressRun progress(parent);
  progress.setUserText(userText_);
  const bool finished = progress.run(
      [&builder] {
        QElapsedTimer slice;
        slice.start();
        while (slice.elapsed() < kSliceMs)
          if (!builder.step(kRowsPerStep)) return false;
        return true;
      },
      [&builder] { return builder.percentDone(); });
  // finish() is told whether the run was cut short.
  document_ = builder.finish(!finished);
  return finished ? Laid::Finished : Laid::Cancelled;
}

ReportOutcome ReportRun::run(QWidget* parent) {
  // A report belongs to the window that asked for it: its progress window and preview block
  // that window only.
  if (!parent) parent = QApplication::activeWindow();
  const ProcedureName named(procedure_);
  ReportOutcome outcome;
  // A faulty layout would print wrong figures without a sign: it is named and not run.
  if (const QStringList problems = layoutProblems(layout_); !problems.isEmpty()) {
    PromptService::tell(QStringLiteral("The report %1 cannot be printed: its layout is faulty.\n%2")
                            .arg(procedure_, problems.join(QLatin1Char('\n'))),
                        layout_.title.isEmpty() ? procedure_ : layout_.title, PromptIcon::Hand);
    return outcome;
  }
  translateLayout(layout_);
  const Laid laid = layOut(parent);
  // `opened` stays false, so the caller can tell this case apart from a cancel.
  if (laid == Laid::NotOpened) return outcome;  // the table layer has told the user why
  outcome.opened = true;
  outcome.cancelled = laid == Laid::Cancelled;
  outcome.pages = int(document_.pages.size());
  // The observer sees the document even when it is cancelled and never shown.
  if (const Observer& seen = observer()) seen(procedure_, document_);
  if (outcome.cancelled && !previewWhenCancelled_) return outcome;
  if (const QString folder = pdfFolder(); !folder.isEmpty()) {
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(procedure_ + QStringLiteral(".pdf"));
    // The old file is removed first, so a failed write leaves no earlier report in its place;
    // `pdfFile` then stays empty.
    QFile::remove(file);
    if (writePdf(document_, file)) outcome.pdfFile = file;
    return outcome;
  }
  // run() returns only after the preview closes.
  outcome.printed = ReportPreview::showDocument(document_, parent);
  return outcome;
}

}  // namespace kinovar::report
