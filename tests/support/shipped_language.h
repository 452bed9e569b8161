// A test in one of the program's own languages: the shipped language tables installed in the
// program folder (`root`), and the language of `load(id)` loaded in place of the English service
// the tests run with, which is put back however the test ends. The short texts of stored codes
// (a side's name) follow, as the program fills them once its language is loaded.
#pragma once
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include "shell/fixed_texts.h"
#include "translation/language_install.h"
#include "translation/tp_str.h"

namespace kinovar::testing {

class ShippedLanguage {
 public:
  explicit ShippedLanguage(const QString& root) {
    QDir(root).mkpath(QStringLiteral("lang"));
    EXPECT_TRUE(installed_ = installLanguageTables());
  }
  ~ShippedLanguage() { english(); }
  ShippedLanguage(const ShippedLanguage&) = delete;
  ShippedLanguage& operator=(const ShippedLanguage&) = delete;

  bool installed() const { return installed_; }
  // 1 German, 2 Italian, 3 French, 4 Norwegian, 5 Swedish.
  void load(int languageId) {
    english();
    LoadLanguage(languageId);
    fillFixedTexts();
  }

 private:
  static void english() {
    TPStr::instance().TPStrKill();
    TPStr::instance().TPStrInit(0);
    fillFixedTexts();
  }
  static void fillFixedTexts() {
    fixedTexts().fill([](const QString& text) { return TranslateString(text); });
  }
  bool installed_ = false;
};

}  // namespace kinovar::testing
