// The lines of every live test window that say where to go or what was kept, read whole on the
// smallest screen the program is used on (1024 by 768) in every language, so nothing of them is
// cut. Where to register an exercise or a sensor is one text each, taken from where the window takes
// it. What a window composes (what a change or a loss on the line dropped, the trials a change of
// person kept and those that came back, a test that ended and waits for its save, each with what
// the family waits for) is read from the window's own status line while the window is driven along
// the roads that make it say them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "choice_play.h"
#include "choice_rows.h"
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

QString said(const char* english) { return translated(english); }

using Texts = std::function<QStringList()>;
struct LineTexts {
  const char* line;
  Texts texts;
};

// Every live window's lines that say where to go, with their longest texts (what the windows
// compose is read from them as they are driven: DrivenLines); a live window the program provides
// without a row fails.
const std::map<std::string, std::vector<LineTexts>>& linesOfWindows() {
  static const std::map<std::string, std::vector<LineTexts>> lines{
      {"TestJump", {}},
      {"TestLoadBasic",
       {{"STATUSLINE", [] { return QStringList{emptyListHintText(EmptyListHint::Exercise, exercise_kind::kEncoder)}; }}}},
      {"TestRehab",
       {{"INFOSTRING",
         [] {
           QStringList texts;
           for (int kind : {exercise_kind::kEncoder, exercise_kind::kIsometric}) {
             const QString hint = emptyListHintText(EmptyListHint::Exercise, kind);
             texts << hint << said("Trial not stored:") + u' ' + hint;
           }
           return texts;
         }}}},
      {"TestAdvanced", {}},
      {"TestForcePlatform",
       {{"INFOSTRING",
         [] {
           return QStringList{emptyListHintText(EmptyListHint::Exercise, exercise_kind::kForcePlatform),
                              emptyListHintText(EmptyListHint::Sensor, kSensorForcePlatform),
                              multichannel_test::platformToChoose().text};
         }}}},
      {"TestSprint", {}},
      {"TestRunAnalysis", {}},
      {"TestStair", {}},
      {"TestVuVeSpin",
       {{"STATUSLINE",
         [] {
           return QStringList{emptyListHintText(EmptyListHint::Exercise, field_test::kFlywheelExercises),
                              emptyListHintText(EmptyListHint::Sensor, kSensorRotaryEncoder),
                              said("Select sensor on the %1 tab").arg(said("Setup"))};
         }}}},
      {"FittsTest",
       {{"STATUSLINE", [] { return QStringList{emptyListHintText(EmptyListHint::Sensor, kSensorFittsPad)}; }}}},
      // Without a unit, their lines say what the test does, never where to go.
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
void PrintTo(const Language& language, std::ostream* os) { *os << language.code; }

// The texts of the program in `language` (the windows' lines; prompts are left in English).
void useLanguage(const Language& language) {
  TPStr::instance().TPStrKill();
  TPStr::instance().TPStrInit(0);
  if (language.id != 0) LoadLanguage(language.id);
  fixedTexts().fill(&TranslateString);
}

void useEnglishAgain() {
  PromptService::setTranslator({});
  TPStr::instance().TPStrKill();
  TPStr::instance().TPStrInit(0);
  fixedTexts().fill({});
}

class MessageLines : public LiveWindows, public ::testing::WithParamInterface<LiveWindowRow> {
 protected:
  void TearDown() override {
    window.reset();
    useEnglishAgain();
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
    useLanguage(language);
    InstallPromptTranslation();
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

// What a window composes on its status line, read from the line as the window is driven at its
// unit's own pace, every family's road (choice_rows.h), in every language, with long names for the
// persons: the road to its end (a test that ended waits for its save); a change of person once
// trials are listed and the next measurement is under way (what it dropped, the trials kept, what
// arms the family again), and the person chosen again (the trials that came back); noise on the
// line through a measurement and after it (what the loss dropped, frames being lost). Every text
// the line shows on the way fits it, so a composition a window gains is read without a row for it.
using choice_rule::ChoiceRow;
using DrivenRow = std::tuple<ChoiceRow, Language>;

std::vector<ChoiceRow> everyFamilysRoad() {
  std::vector<ChoiceRow> rows;
  for (auto part : {choice_rule::jumpLoadRows(), choice_rule::multichannelRows(), choice_rule::fieldRows()})
    rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

class DrivenLines : public choice_rule::ChoicePlay, public ::testing::WithParamInterface<DrivenRow> {
 protected:
  void SetUp() override {
    ChoicePlay::SetUp();
    annName = QStringLiteral("Kristiansen-Bjørnæs, Åse Marie");
    boName = QStringLiteral("Brandenburg-Østergaard, Bo Henrik");
  }
  void TearDown() override {
    ChoicePlay::TearDown();
    useEnglishAgain();
  }

  // Opens the row's window and starts its road, the line read from then on.
  void begin() {
    const ChoiceRow& r = std::get<0>(GetParam());
    openRow(r);
    line_ = window->findChild<QLabel*>(QString::fromLatin1(r.statusLine));
    ASSERT_NE(line_, nullptr) << r.statusLine;
    dropAnswer = choice_rule::Answer::Yes;
    if (r.start) r.start(*this);
    seen();
  }
  void seen() {
    if (line_ && !line_->text().isEmpty()) shown_.insert(line_->text());
  }
  // Plays on to `seconds` of the script, reading the line at every tick; false once the window
  // closed.
  void playReading(double seconds) {
    while (now() + 1e-9 < seconds && window && window->isVisible()) {
      tick();
      seen();
    }
  }
  void playReadingUntil(const std::function<bool()>& done, double seconds) {
    while (!done() && now() + 1e-9 < seconds && window && window->isVisible()) {
      tick();
      seen();
    }
  }

  QLabel* line_ = nullptr;
  std::set<QString> shown_;
};

TEST_P(DrivenLines, EveryTextTheStatusLineShowsFitsIt) {
  ASSERT_TRUE(kSmallScreen);
  const auto& [r, language] = GetParam();
  ASSERT_TRUE(installLanguageTables());
  useLanguage(language);
  const auto underWay = [&] { return live().underWay(); };
  const auto listed = [&] { return r.listed && r.listed(*this) > 0; };

  // The road to its end, and on as long again.
  begin();
  playReading(2 * r.duration);

  // A change of person once a trial is listed and the next measurement is under way, and back.
  begin();
  playReadingUntil(listed, r.duration);
  playReadingUntil(underWay, 2 * r.duration);
  change(choice_rule::Change::Person);
  seen();
  playReading(now() + 3.0);
  choosePerson(ann);
  seen();
  playReading(now() + 2.0);

  // Noise on the line through a measurement: a burst longer than a frame every quarter second for
  // two seconds from the measurement's start.
  if (r.model != 0) {
    begin();
    playReadingUntil(underWay, r.duration);
    for (double at = now() + 0.1; at < now() + 2.0; at += 0.25) noiseAt(at, std::vector<uint8_t>(40, 0x11));
    playReading(now() + 5.0);
  }

  const QLabel& line = *line_;
  for (const QString& text : shown_) {
    EXPECT_TRUE(fitsWhole(line, text)) << r.statusLine << " (" << line.contentsRect().width() << "x"
                                       << line.contentsRect().height() << ") cuts: " << text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFamilysRoad, DrivenLines,
                         ::testing::Combine(::testing::ValuesIn(everyFamilysRoad()), ::testing::ValuesIn(kLanguages)),
                         [](const ::testing::TestParamInfo<DrivenRow>& row) {
                           return std::get<0>(row.param).name + "_" + std::get<1>(row.param).code;
                         });

}  // namespace
}  // namespace kinovar::testing
