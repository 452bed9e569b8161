// A live test window in a scratch program folder with its data and language folders, the
// English texts and loads in kilograms; the window's databases closed again after each test.
#pragma once
#include <QDir>

#include "core/thread_context.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/test_window_harness.h"
#include "tables/name_variables.h"
#include "tables/sqlite_database.h"

namespace kinovar::testing {

class ProgramWindowHarness : public TestWindowHarness {
 protected:
  void SetUp() override {
    TestWindowHarness::SetUp();
    QDir(home.root()).mkpath(QStringLiteral("data"));
    QDir(home.root()).mkpath(QStringLiteral("lang"));
    tables::setLanguageCode(QStringLiteral("ENU"));
    fixedTexts().fill({});
    glo().loadUnit = 1;
    glo().loadUnitText = QStringLiteral("kg");
  }
  void TearDown() override {
    TestWindowHarness::TearDown();
    glo().loadUnit = 0;
    ThreadContext::current().releaseSlots();
    tables::Databases::closeAll();
  }
};

}  // namespace kinovar::testing
