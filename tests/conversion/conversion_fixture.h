// A program folder with an empty data folder, a logical thread of its own and scripted prompts,
// with helpers that store records in any declared table exactly as given.
#pragma once
#include "conversion/conversion_chain.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

namespace kinovar::conversion::testing {

// The progress window's part in the chain, recorded.
class RecordingView : public ConversionView {
 public:
  void showInfo(const QString& text) override { infos << text; }
  void showCounts(qint64 toConvert, qint64 converted, int percent) override {
    lastToConvert = toConvert;
    lastConverted = converted;
    lastPercent = percent;
  }
  QStringList infos;
  qint64 lastToConvert = 0;
  qint64 lastConverted = 0;
  int lastPercent = 0;
};

class ConversionTest : public ::testing::Test {
 protected:
  ConversionTest() { QDir(home_.root()).mkpath(QStringLiteral("data")); }
  ~ConversionTest() override {
    context_.releaseSlots();
    tables::Databases::closeAll();
  }

  static tables::TableAccess& table(const char* label) {
    return tables::TableAccess::of(QString::fromLatin1(label));
  }

  // Stores one record in `label`, numbers included as `fill` sets them.
  static void put(const char* label, const std::function<void(tables::Record&)>& fill) {
    tables::TableAccess& t = table(label);
    ASSERT_TRUE(t.open()) << label;
    t.record().clear();
    fill(t.record());
    ASSERT_TRUE(t.add()) << label << ": " << t.errorText().toStdString();
    t.close();
  }

  // Every record of `label` in record order; empty when the table is missing.
  static std::vector<tables::Record> all(const char* label) {
    std::vector<tables::Record> records;
    tables::TableAccess& t = table(label);
    if (!t.exists() || !t.open()) return records;
    t.setOrder(nullptr);
    while (t.next()) records.push_back(t.record());
    t.close();
    return records;
  }

  static bool exists(const char* label) { return table(label).exists(); }

  kinovar::testing::TempHome home_;
  ThreadContext context_{QStringLiteral("conversion")};
  ContextActivation active_{context_};
  ScriptedPrompts prompts_;
};

}  // namespace kinovar::conversion::testing
