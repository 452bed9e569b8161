// The registers and stored tests of the reaction, shuttle run and stair report tests: a scratch
// program folder, the English side names, the Excel session closed after each test with its
// workbook files written to the program folder's export folder, and the printed documents kept.
#pragma once
#include <QDir>
#include <map>

#include "platform/program_folder.h"
#include "report/report_run.h"
#include "shell/fixed_texts.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"
#include "support/field_test_rows.h"
#include "support/register_fixture.h"

namespace kinovar::testing {

class TimedReportFixture : public RegisterFixture {
 protected:
  TimedReportFixture() {
    fixedTexts().fill({});
    spreadsheet::WorkbookFiles::setOpener([](const QString&) {});
    report::ReportRun::writePdfInstead(home.path(QStringLiteral("pdf")));
    report::ReportRun::setObserver(
        [this](const QString& procedure, const report::ReportDocument& document) { printed[procedure] = document; });
  }
  ~TimedReportFixture() override {
    report::ReportRun::setObserver({});
    report::ReportRun::writePdfInstead({});
    spreadsheet::ExcelSession::instance().end();
  }

  // The workbook files written so far, oldest first.
  QStringList workbooks() const {
    const QDir exports(ProgramFolder::resolve(QStringLiteral("export")));
    QStringList files;
    for (const QString& name : exports.entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Time | QDir::Reversed))
      files << exports.filePath(name);
    return files;
  }

  // The texts of every page of a printed document, top down.
  QStringList printedTexts(const char* procedure) {
    QStringList texts;
    for (const report::ReportPage& page : printed[QString::fromLatin1(procedure)].pages) texts << page.texts();
    return texts;
  }

  std::map<QString, report::ReportDocument> printed;
};

}  // namespace kinovar::testing
