// A scratch program folder for spreadsheet tests, scripted messages, the desktop opener
// replaced by a list of what it was asked to open, and no session left over between tests.
#pragma once
#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/prompt.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"
#include "support/temp_home.h"

namespace kinovar::spreadsheet::testing {

class SpreadsheetTest : public ::testing::Test {
 protected:
  SpreadsheetTest() {
    QDir(home.root()).mkpath(QStringLiteral("export"));
    WorkbookFiles::setOpener([this](const QString& path) { opened << path; });
  }
  ~SpreadsheetTest() override {
    ExcelSession::instance().end();
    WorkbookFiles::setOpener({});
  }

  kinovar::testing::TempHome home;
  ScriptedPrompts prompts;
  QStringList opened;
};

}  // namespace kinovar::spreadsheet::testing
