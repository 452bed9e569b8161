// The lines of every live test window that say where to go or what was kept, read whole on the
// smallest screen the program is used on (1024 by 768) in every language: each line's longest
// texts (where to register an exercise or a sensor, which trials a change of person kept, what a
// change dropped and what arms the test again) fit the room the line keeps, so nothing of them is
// cut. The texts are made as the windows make them, with a long name and a two-figure count.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "field_test/spin_registers.h"
#include "lists/drop_list_fillers.h"
#include "multichannel_test/start_checks.h"
#include "numeric/sensor_type.h"
#include "platform/prompt.h"
#include "shell/fixed_texts.h"
#include "support/screenshots.h"
#include "testkit/status_notes.h"
#include "testkit/test_window.h"
#include "testkit/window_controls.h"
#include "testkit/window_life/live_windows.h"
#include "translation/language_install.h"
#include "translation/prompt_translation.h"
#include "translation/tp_str.h"

namespace kinovar::testing {
namespace {

// Read by the test main before the application starts.
const bool kSmallScreen = qputenv("KINOVAR_TEST_SCREEN", "1024x768");

using testkit::EmptyListHint;
using testkit::emptyListHintText;
using testkit::statusParts;

const QString kLongName = QStringLiteral("Kristiansen-Bjørnæs, Åse Marie");

QString said(const char* english) { return translated(english); }

// What a change dropped, what arms the family again, and the trials it kept for the person before.
QString droppedAndKept(const char* awaited) {
  return statusParts(statusParts(said(testkit::kPersonChangedDrop), testkit::unsavedKeptText(13, kLongName)),
                     said(awaited));
}

// What the window waits for, the trials a change of person kept, and those of the person now shown
// that came back, in the windows that park.
QString keptAndBack(const char* ready) {
  return statusParts(statusParts(said(ready), testkit::unsavedKeptText(13, kLongName)),
                     testkit::unsavedCameBackText(13, kLongName));
}

using Texts = std::function<QStringList()>;
struct LineTexts {
  const char* line;
  Texts texts;
};

// Every live window's lines that say where to go or what was kept, with their longest texts; a
// live window the program provides without a row fails.
const std::map<std::string, std::vector<LineTexts>>& linesOfWindows() {
  static const std::map<std::string, std::vector<LineTexts>> lines{
      {"TestJump",
       {{"STATUSLINE",
         [] {
           return QStringList{droppedAndKept("Waiting for the mat to be still for 2 s"),
                              keptAndBack("Ready: the jumps are measured")};
         }}}},
      {"TestLoadBasic",
       {{"STATUSLINE",
         [] {
           return QStringList{droppedAndKept(testkit::kEncoderStill), keptAndBack("Ready: the lifts are measured"),
                              emptyListHintText(EmptyListHint::Exercise, exercise_kind::kEncoder)};
         }}}},
      {"TestRehab",
       {{"INFOSTRING",
         [] {
           QStringList texts{droppedAndKept(testkit::kEncoderStill)};
           for (int kind : {exercise_kind::kEncoder, exercise_kind::kIsometric}) {
             const QString hint = emptyListHintText(EmptyListHint::Exercise, kind);
             texts << hint << said("Trial not stored:") + u' ' + hint;
           }
           return texts;
         }}}},
      {"TestAdvanced", {{"INFOSTRING", [] { return QStringList{said(testkit::kPersonChangedDrop)}; }}}},
      {"TestForcePlatform",
       {{"INFOSTRING",
         [] {
           return QStringList{emptyListHintText(EmptyListHint::Exercise, exercise_kind::kForcePlatform),
                              emptyListHintText(EmptyListHint::Sensor, kSensorForcePlatform),
                              multichannel_test::platformToChoose().text};
         }}}},
      {"TestSprint",
       {{"INFOSTRING",
         [] { return QStringList{statusParts(said(testkit::kPersonChangedDrop), said("Waiting for the mat and cells to be quiet for 5 s"))}; }}}},
      {"TestRunAnalysis",
       {{"INFOSTRING",
         [] { return QStringList{statusParts(said(testkit::kPersonChangedDrop), said("Waiting for the mat and cells to be quiet for 5 s"))}; }}}},
      {"TestStair",
       {{"STATUSLINE",
         [] { return QStringList{statusParts(said(testkit::kPersonChangedDrop), said("Waiting for the stairs to be clear"))}; }}}},
      {"TestVuVeSpin",
       {{"STATUSLINE",
         [] {
           return QStringList{statusParts(said(testkit::kPersonChangedDrop), said("Waiting for the wheel to stand still")),
                              emptyListHintText(EmptyListHint::Exercise, field_test::kFlywheelExercises),
                              emptyListHintText(EmptyListHint::Sensor, kSensorRotaryEncoder),
                              said("Select sensor on the %1 tab").arg(said("Setup"))};
         }}}},
      {"FittsTest",
       {{"STATUSLINE",
         [] {
           return QStringList{statusParts(said(testkit::kPersonChangedDrop), said("Waiting for the pads to be free for 1 s")),
                              emptyListHintText(EmptyListHint::Sensor, kSensorFittsPad)};
         }}}},
      // Without a unit, their lines say what the test does, never where to go or what was kept.
      {"TestShuttle", {}},
      {"TestReaction", {}},
  };
  return lines;
}

// Whether `text` fits the room `line` keeps: wrapped within its width where it wraps, on its one
// line where it does not, within the height of its lines.
bool fitsWhole(const QLabel& line, const QString& text) {
  const QFontMetrics metrics(line.font());
  const QRect room = line.contentsRect().adjusted(line.margin(), line.margin(), -line.margin(), -line.margin());
  if (!line.wordWrap()) return metrics.horizontalAdvance(text) <= room.width();
  const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap | int(line.alignment()), text);
  return needed.width() <= room.width() && needed.height() <= room.height();
}

struct Language {
  int id;  // 0: English
  const char* code;
};
constexpr Language kLanguages[] = {{0, "eng"}, {1, "deu"}, {2, "ita"}, {3, "fra"}, {4, "nor"}, {5, "swe"}};

class MessageLines : public LiveWindows, public ::testing::WithParamInterface<LiveWindowRow> {
 protected:
  void TearDown() override {
    window.reset();
    PromptService::setTranslator({});
    TPStr::instance().TPStrKill();
    TPStr::instance().TPStrInit(0);
    fixedTexts().fill({});
    LiveWindows::TearDown();
  }
};

TEST_P(MessageLines, EachLineReadsItsLongestTextsWholeInEveryLanguage) {
  ASSERT_TRUE(kSmallScreen);
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 768));
  const LiveWindowRow& row = GetParam();
  const auto found = linesOfWindows().find(row.procedure);
  ASSERT_NE(found, linesOfWindows().end()) << row.procedure << " has no row: which of its lines say where to go?";
  ASSERT_TRUE(installLanguageTables());
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    TPStr::instance().TPStrKill();
    TPStr::instance().TPStrInit(0);
    if (language.id != 0) LoadLanguage(language.id);
    InstallPromptTranslation();
    fixedTexts().fill(&TranslateString);
    ScriptedPrompts prompts;
    testkit::LiveTestWindow& w = openRow(row);
    ASSERT_TRUE(w.isVisible());
    chooseAll(w);
    QApplication::processEvents();
    for (const LineTexts& line : found->second) {
      const auto* label = w.findChild<QLabel*>(QString::fromLatin1(line.line));
      ASSERT_NE(label, nullptr) << line.line;
      for (const QString& text : line.texts()) {
        EXPECT_TRUE(fitsWhole(*label, text)) << line.line << " (" << label->contentsRect().width() << "x"
                                             << label->contentsRect().height() << ") cuts: " << text.toStdString();
        // The test window holds the unit and keeps the main menu from being used while it is open:
        // a line that names a way through the menu says to close the test first.
        if (language.id == 0 && text.contains(QStringLiteral(" > "))) {
          EXPECT_TRUE(text.contains(QStringLiteral("lose this test"))) << line.line << " names a way it blocks: " << text.toStdString();
        }
      }
      // The longest shown, for the eye.
      const QStringList texts = line.texts();
      const QString longest = *std::max_element(texts.begin(), texts.end(),
                                                [](const QString& a, const QString& b) { return a.size() < b.size(); });
      const_cast<QLabel*>(label)->setText(longest);
    }
    const QString file = QStringLiteral("message_lines/%1_%2.png").arg(QLatin1String(row.procedure), QLatin1String(language.code));
    EXPECT_TRUE(w.grab().save(screenshotPath(file))) << file.toStdString();
    window->close();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLiveWindow, MessageLines, ::testing::ValuesIn(kLiveWindows), rowName);

// The table above names every live window the program provides, so a new one gets its row.
TEST_F(LiveWindows, EveryLiveWindowHasARowOfItsLines) {
  for (const auto& [procedure, kind] : testkit::providedTestWindows()) {
    if (!kind || !kind->inherits(&testkit::LiveTestWindow::staticMetaObject)) continue;
    EXPECT_TRUE(linesOfWindows().count(procedure.toStdString())) << procedure.toStdString();
  }
}

}  // namespace
}  // namespace kinovar::testing
