// Three of the densest windows started in each language: the setup window, the person form and the
// jump report selection. Their pictures are left in the build folder (screenshots/languages/) to look at
// for texts cut short or crowded; each window is checked to show its own language's texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include "app/provided_windows.h"
#include "browse_form/record_form.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "registers/person_register.h"
#include "setup/default_setting.h"
#include "shell/main_frame.h"
#include "shell/shell.h"
#include "shell/shell_fixture.h"
#include "testkit/test_window.h"
#include "translation/tp_str.h"
#include "support/screenshots.h"

namespace kinovar {
namespace {

struct Language {
  int id;
  const char* code;
};

const Language kLanguages[] = {{1, "deu"}, {2, "ita"}, {3, "fra"}, {4, "nor"}, {5, "swe"}};

void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

// Every label and box title of `window`, to find an untranslated English caption among them.
QStringList labelTexts(const QWidget& window) {
  QStringList texts;
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisibleTo(&window) && !label->text().isEmpty()) texts << label->text();
  for (const QGroupBox* box : window.findChildren<QGroupBox*>())
    if (box->isVisibleTo(&window)) texts << box->title();
  return texts;
}

class LanguageWindows : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    fixture.translateForReal();
    fixture.setGlobal("KVType", QStringLiteral("2"));
    fixture.setGlobal("LanguageId", QString::number(GetParam().id));
    shell.setServiceName(service.filePath(QStringLiteral("KINOVAR")));
    ASSERT_EQ(shell.start(), StartOutcome::Running);
    provideWindows();
  }
  void TearDown() override {
    if (shell.frame()) shell.frame()->close();
    PromptService::setTranslator({});
    TPStr::instance().TPStrKill();
  }

  // Lays `window` out at its default size, saves its picture as <name>_<code>.png and returns its labels.
  QStringList picture(QWidget& window, const char* name) {
    window.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const QString file = QStringLiteral("languages/%1_%2.png").arg(QLatin1String(name), QLatin1String(GetParam().code));
    EXPECT_TRUE(window.grab().save(kinovar::testing::screenshotPath(file))) << file.toStdString();
    return labelTexts(window);
  }

  testing::ShellFixture fixture;
  ScriptedPrompts prompts;
  QTemporaryDir service;
  Shell shell;
};

TEST_P(LanguageWindows, TheSetupWindowThePersonFormAndTheJumpReportReadInTheLanguage) {
  // A label still in English shows a text the catalogue or the language table lacks.
  auto noneEnglish = [](const QStringList& labels, const QStringList& english) {
    for (const QString& text : english) EXPECT_FALSE(labels.contains(text)) << text.toStdString();
  };
  {
    DefaultSettingWindow setup;
    noneEnglish(picture(setup, "setup"), {QStringLiteral("Language")});
    setup.close();
  }
  {
    QStringList formLabels;
    bool shown = false;
    QTimer::singleShot(0, [&] {
      QWidget* form = QApplication::activeModalWidget();
      ASSERT_NE(form, nullptr);
      formLabels = picture(*form, "person_form");
      form->close();
      shown = true;
    });
    ThreadContext::current().request = Request::Insert;
    browse_form::runForm(registers::athleteForm());
    EXPECT_TRUE(shown);
    noneEnglish(formLabels, {QStringLiteral("Age"), QStringLiteral("Sex"), QStringLiteral("How found?"),
                             QStringLiteral("First Name")});
  }
  {
    std::unique_ptr<testkit::KitWindow> report(
        testkit::makeTestWindow(QStringLiteral("SetupJumpTestReport"), nullptr));
    ASSERT_TRUE(report);
    report->openTest();
    noneEnglish(picture(*report, "jump_report"), {QStringLiteral("Group:")});
    report->close();
  }
  EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWindows, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& param) { return std::string(param.param.code); });

}  // namespace
}  // namespace kinovar
