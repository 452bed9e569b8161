// Some of the densest windows started in each language: the setup window, the person form, the jump
// report selection, the rehab and flywheel tests and the rehab report. Their pictures are left in the build folder (screenshots/languages/) to look at
// for texts cut short or crowded; each window is checked to show its own language's texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QListWidget>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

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
  QLocale::Language locale;  // whose month names a calendar shows
  const char* cancel;
};

const Language kLanguages[] = {{1, "deu", QLocale::German, "Abbrechen"},
                               {2, "ita", QLocale::Italian, "Annulla"},
                               {3, "fra", QLocale::French, "Annuler"},
                               {4, "nor", QLocale::NorwegianBokmal, "Avbryt"},
                               {5, "swe", QLocale::Swedish, "Avbryt"}};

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
      // The birth date's calendar names the language's months and has its Cancel.
      QTimer::singleShot(0, [&] {
        QWidget* picker = QApplication::activeModalWidget();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->objectName(), QStringLiteral("SelectDate"));
        picture(*picker, "select_date");
        auto* calendar = picker->findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(picker->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text(),
                  QLocale(GetParam().locale).standaloneMonthName(calendar->monthShown()));
        QStringList buttons;
        for (const QPushButton* button : picker->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
          buttons << button->text();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(GetParam().cancel))) << buttons.join(u' ').toStdString();
        picker->close();
      });
      form->findChild<QPushButton*>(QStringLiteral("CalendarButton"))->click();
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

// Controls sized for English may cut a longer language's words: the rehab test's type list shows
// its three types whole, the flywheel window's tab row every tab title, and the rehab report every
// column title. The test windows are laid out without their unit.
TEST_P(LanguageWindows, ChoiceListsTabsAndColumnTitlesAreNotCut) {
  {
    std::unique_ptr<testkit::KitWindow> rehab(testkit::makeTestWindow(QStringLiteral("TestRehab"), nullptr));
    ASSERT_TRUE(rehab);
    picture(*rehab, "rehab_test");
    auto* types = rehab->findChild<QListWidget*>(QStringLiteral("LIST1"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 3);
    EXPECT_FALSE(types->horizontalScrollBar()->isVisible());
    for (int row = 0; row < types->count(); ++row)
      EXPECT_TRUE(types->viewport()->rect().contains(types->visualItemRect(types->item(row))))
          << types->item(row)->text().toStdString();
  }
  {
    std::unique_ptr<testkit::KitWindow> flywheel(testkit::makeTestWindow(QStringLiteral("TestVuVeSpin"), nullptr));
    ASSERT_TRUE(flywheel);
    picture(*flywheel, "flywheel_test");
    auto* tabs = flywheel->findChild<QTabWidget*>(QStringLiteral("SHEET1"));
    ASSERT_NE(tabs, nullptr);
    const QTabBar* bar = tabs->tabBar();
    for (int tab = 0; tab < bar->count(); ++tab)
      EXPECT_TRUE(bar->rect().contains(bar->tabRect(tab))) << bar->tabText(tab).toStdString();
  }
  {
    std::unique_ptr<testkit::KitWindow> report(testkit::makeTestWindow(QStringLiteral("RehabReport"), nullptr));
    ASSERT_TRUE(report);
    report->openTest();
    picture(*report, "rehab_report");
    const auto* list = report->findChild<QTableView*>(QStringLiteral("LISTTESTS"));
    ASSERT_NE(list, nullptr);
    const QHeaderView* titles = list->horizontalHeader();
    for (int column = 0; column < titles->count(); ++column)
      EXPECT_GE(titles->sectionSize(column), titles->sectionSizeHint(column))
          << list->model()->headerData(column, Qt::Horizontal).toString().toStdString();
    report->close();
  }
  EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
}

// The shuttle run numbers its runners under a number heading, not under the answer "No"; the Fitts
// test's buttons, which read like names, are in the language.
TEST_P(LanguageWindows, TheShuttleAndFittsWindowsSayTheirWordsInTheLanguage) {
  {
    std::unique_ptr<testkit::KitWindow> shuttle(testkit::makeTestWindow(QStringLiteral("TestShuttle"), nullptr));
    ASSERT_TRUE(shuttle);
    picture(*shuttle, "shuttle_test");
    const auto* runners = shuttle->findChild<QTableWidget*>(QStringLiteral("LIST1"));
    ASSERT_NE(runners, nullptr);
    const QString heading = runners->horizontalHeaderItem(0)->text();
    EXPECT_EQ(heading, translatedSense("running number|No"));
    EXPECT_NE(heading, TranslateString(QStringLiteral("No"))) << heading.toStdString();
  }
  {
    std::unique_ptr<testkit::KitWindow> fitts(testkit::makeTestWindow(QStringLiteral("FittsTest"), nullptr));
    ASSERT_TRUE(fitts);
    picture(*fitts, "fitts_test");
    for (const auto& [name, english] : {std::pair{"BUTTON3", "NewTest"}, {"OKBUTTON", "SAVE"}, {"CANCELBUTTON", "EXIT"}}) {
      const auto* button = fitts->findChild<QPushButton*>(QString::fromLatin1(name));
      ASSERT_NE(button, nullptr) << name;
      EXPECT_NE(button->text(), QString::fromLatin1(english));
    }
  }
  EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWindows, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& param) { return std::string(param.param.code); });

}  // namespace
}  // namespace kinovar
