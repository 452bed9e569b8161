/*
 * Builds the window of an open Excel session: a row box and a column list that mirror the
 * session's start place in both directions, a label and button for the session's workbook file,
 * and a button, Escape and the close box that all end the session. Edits the user makes go
 * straight to the ExcelSession singleton. Changes made by the session come back through
 * startPlaceChanged and workbookChanged into follow() and showWorkbook(). closeEvent cuts the
 * window off from the session before ending it.
 */
#include "file_windows/excel_control.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>

#include "presenters/help_window.h"
#include "browse_form/window_controller.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_files.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"
#include "widgets/number_box.h"

namespace kinovar::file_windows {

using namespace browse_form;

using spreadsheet::ExcelSession;

ExcelControlWindow::ExcelControlWindow(ThreadContext& context)
    : controller_(std::make_unique<WindowController>(QStringLiteral("ExcelControl"), context)) {
  setWindowTitle(QStringLiteral("Excel control"));
  auto* rowPrompt = new QLabel(QStringLiteral("Start in row:"), this);
  rowPrompt->setObjectName(QStringLiteral("GLO:EXCELROW:PROMPT"));
  row_ = new WholeNumberBox(this);
  row_->setObjectName(QStringLiteral("GLO:EXCELROW"));
  // A session row above kMaxRow cannot be shown exactly, because QSpinBox clamps setValue to this
  // range.
  row_->setRange(1, kMaxRow);
  rowPrompt->setBuddy(row_);
  auto* columnPrompt = new QLabel(QStringLiteral("Start in coloumn:"), this);
  columnPrompt->setObjectName(QStringLiteral("STRING1"));
  column_ = new QComboBox(this);
  column_->setObjectName(QStringLiteral("COLOUMN"));
  // Item i holds the letters of column i+1, so index 0 is column 1; follow() relies on this
  // offset.
  for (int n = 1; n <= spreadsheet::kSessionColumns; ++n) column_->addItem(spreadsheet::columnLetters(n));
  columnPrompt->setBuddy(column_);
  file_ = new QLabel(this);
  file_->setObjectName(QStringLiteral("WORKBOOKFILE"));
  file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  open_ = new QPushButton(QStringLiteral("Show workbook"), this);
  open_->setObjectName(QStringLiteral("OPENWORKBOOK"));
  auto* terminate =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Terminate Excel session"), this);
  terminate->setObjectName(QStringLiteral("COLSEBUTTON"));

  auto* layout = new QGridLayout(this);
  layout->addWidget(rowPrompt, 0, 0);
  layout->addWidget(row_, 0, 1);
  layout->addWidget(columnPrompt, 1, 0);
  layout->addWidget(column_, 1, 1);
  layout->addWidget(file_, 2, 0, 1, 2);
  layout->addWidget(open_, 3, 0);
  layout->addWidget(terminate, 3, 1);

  ExcelSession& session = ExcelSession::instance();
  connect(row_, &QSpinBox::valueChanged, this, [](int row) { ExcelSession::instance().setRow(row); });
  connect(column_, &QComboBox::currentIndexChanged, this, [this](int) {
    // The column number is read back from the letters shown; a result of zero leaves the session's
    // column unchanged.
    if (const int column = spreadsheet::columnNumber(column_->currentText())) ExcelSession::instance().setColumn(column);
  });
  connect(open_, &QPushButton::clicked, this, [] {
    // Without a workbook nothing opens; showWorkbook() also keeps the button disabled in that
    // case.
    if (const auto& workbook = ExcelSession::instance().workbook()) spreadsheet::WorkbookFiles::show(*workbook);
  });
  connect(terminate, &QPushButton::clicked, this, &QWidget::close);
  // Escape ends the session as the button does, as in every other window of the program.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  auto* nextExport = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
  connect(nextExport, &QShortcut::activated, this, [] { ExcelSession::instance().requestNextExport(); });
  showHelpOnF1(this, [this] { controller_->help().ShowTopic(); });

  connect(&session, &ExcelSession::startPlaceChanged, this, &ExcelControlWindow::follow);
  connect(&session, &ExcelSession::workbookChanged, this, &ExcelControlWindow::showWorkbook);
  // A session ended elsewhere closes the window, which runs closeEvent; a window already hidden is
  // not closed a second time.
  connect(&session, &ExcelSession::ended, this, [this] {
    if (isVisible()) close();
  });
  // The signals report only later changes, so the session's current place and workbook are copied
  // in once here.
  follow();
  showWorkbook();
  TranslateWhenShown(this);
}

ExcelControlWindow::~ExcelControlWindow() = default;

void ExcelControlWindow::closeEvent(QCloseEvent* event) {
  // Closing is the end of the session, whichever way the window closes.
  ExcelSession& session = ExcelSession::instance();
  // Every connection from the session to this window is dropped before end(), so a signal sent
  // while ending cannot reach follow(), showWorkbook() or the lambda that calls close() again.
  disconnect(&session, nullptr, this, nullptr);
  session.end();
  controller_->setResponse(Response::Completed);
  QWidget::closeEvent(event);
}

void ExcelControlWindow::follow() {
  const ExcelSession& session = ExcelSession::instance();
  // The blockers keep setValue and setCurrentIndex from emitting valueChanged and
  // currentIndexChanged, which would write the same place straight back to the session.
  const QSignalBlocker rowQuiet(row_);
  const QSignalBlocker columnQuiet(column_);
  row_->setValue(session.row());
  // A session column past the list shows as the last entry; for example, column 1 selects index 0.
  column_->setCurrentIndex(std::min(session.column(), spreadsheet::kSessionColumns) - 1);
}

void ExcelControlWindow::showWorkbook() {
  const auto& workbook = ExcelSession::instance().workbook();
  file_->setText(workbook ? QDir::toNativeSeparators(workbook->file) : translated("No workbook yet"));
  // Enabled only while a workbook exists, matching the check in the button's handler.
  open_->setEnabled(workbook != nullptr);
}

QWidget* ExcelControl(ThreadContext& context) { return new ExcelControlWindow(context); }

}  // namespace kinovar::file_windows
