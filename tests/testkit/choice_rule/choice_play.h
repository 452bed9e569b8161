// The choice-rule table's harness: a live test window opened by its procedure name on a simulated
// unit that answers the window's commands but sends nothing itself; the unit's bytes come from the
// row's unitsim script in simulated time (simulated_line.h), handed to the window's reader tick by
// tick at the window's own interval. The windows without a unit
// (shuttle run, reaction test) read their clocks from the same simulated time. Nothing waits on
// the wall clock but the link worker's start of the window.
#pragma once
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prompt.h"
#include "simulated_line.h"
#include "support/longest_quiet.h"
#include "support/program_window_harness.h"
#include "testkit/test_window.h"

namespace kinovar::choice_rule {

struct ChoiceRow;

// The changes a road makes. Ann and Bo are persons; only Bo is in the group, so a group change
// is followed by choosing Bo from it.
enum class Change { Person, Group, Exercise, TestType };
const char* nameOf(Change change);

// Whether a status line says that frames lost on the line dropped something, or are being lost.
bool saysFramesLost(const QString& line);

// How a question is answered.
enum class Answer { Default, Yes, No };

class ChoicePlay : public testing::ProgramWindowHarness {
 public:
  using ProgramWindowHarness::scriptPath;
  using ProgramWindowHarness::window;

  void SetUp() override;
  void TearDown() override;

  // Opens the row's window with Ann chosen (from "All persons"), runs the row's set-up and starts
  // the unit's line at the script's time 0, after it was at rest for kLineAtRestFirst seconds (read
  // in one tick), as a unit at rest sends it before anyone moves: no family arms on a line it has
  // not seen quiet for its time. A play of the line as it comes when the stream starts sets
  // lineAtRestFirst false first.
  testkit::LiveTestWindow& openRow(const ChoiceRow& row);
  testkit::LiveTestWindow& live() { return ProgramWindowHarness::live(); }
  template <class Window>
  Window& as() {
    return static_cast<Window&>(live());
  }
  const ChoiceRow& row() const { return *row_; }

  // One tick of the window's timer: the clock moves on by the window's interval and the bytes the
  // unit sent meanwhile reach the port.
  void tick();
  // One tick with the script's clock where it stands: the window's timer fires as a question
  // closes, before the unit sent anything more.
  void tickAtOnce();
  // One tick with the script's clock at `seconds` (not before where it stands): a tick that ends
  // where the test says, off the window's interval.
  void tickAt(double seconds);
  // The unit's frames per second on a continuous line; 0 on an event line.
  double lineFrameRate() const { return line_.frameRate(); }
  // The line starts at `seconds` of the script: what the unit sent before never reaches the window.
  void skipTo(double seconds);
  // The unit goes away: what it sent is read, and then the port tells it is gone.
  void unitGoesAway();
  // Noise of `bytes` reaches the port at `seconds` of the script, between what the unit sends.
  void noiseAt(double seconds, std::vector<uint8_t> bytes);
  // The line goes on to `seconds` of the script while the window's ticks are held, as under an
  // open question: the unit's bytes wait in the port, read by the ticks after.
  void holdTo(double seconds);
  // The wall clock's day and time of day when the script's clock stood at 0 (its bytes arrived at
  // the script's times from then on).
  int32_t lineStartDay() const { return line_.startDay(); }
  int32_t lineStartTime() const { return line_.startTime(); }
  // Ticks until `done` holds; false when the script's clock passed `seconds` first.
  bool playUntil(const std::function<bool()>& done, double seconds);
  void playTo(double seconds);
  double now() const { return now_; }
  // The bytes the unit sent that wait in the port, unread by the window.
  size_t unread() const { return line_.unread(); }
  // `seconds` of the script in the line's time (the clock of the bytes' arrivals).
  ArrivalClock::time_point lineTimeAt(double seconds) const { return line_.at(seconds); }
  int ticks() const { return ticks_; }

  // Makes the change through the window's lists or control, as the operator would: whether the
  // list or control took it (false when it is closed, or a question kept the choice). A group
  // change takes when it blanks the person.
  bool change(Change change);
  bool choosePerson(int32_t person);
  int32_t personShown();
  QString status();
  // Whether the status line says that the family measures nothing now: what a change of choice
  // dropped, or what arms the family again while it is disarmed.
  bool saysHeld();
  // Plays on to `seconds` of the script after a change, watching the line at every tick: while the
  // family is disarmed it says what arms it again, and no longer once it is armed. By tick from now
  // (element 0 the line as it is now), whether the line said that the family measures nothing.
  std::vector<bool> playWatchingTheLine(double seconds);
  // The watch of playWatchingTheLine() for a play that ticks on its own: called after each tick, it
  // fails once where the line does not say what keeps the family disarmed, still says what it said
  // once that changed, or says what the family's line waits for (its quiet, frames being lost)
  // while the family does not wait for it; it returns whether the line said that the family
  // measures nothing.
  struct LineWatch {
    const char* shown = nullptr;  // what the line was last seen to say arms the family again
    bool wrong = false;           // said once
  };
  bool watchTheLine(LineWatch& watch);

  static constexpr double kLineAtRestFirst = testing::kLongestQuietSeconds;
  bool lineAtRestFirst = true;
  // How long after its stimulus the reaction test's person answers, in seconds.
  double reactionAnswer = 0.25;
  // The next openRow() starts the line at this time of the script (at rest there first), not at 0.
  double lineFrom = 0;
  // openRow() leaves the line unstarted: the test starts it (startLine()) once the window's choices
  // set the unit streaming.
  bool lineStartsAtChoice = false;
  void startLine();
  // The line ends with the script's one pass: the unit stops sending there (else the script plays on).
  bool onePass = false;
  // What the line does to the row's script besides (frames lost, noise), from the next line started.
  std::vector<unitsim::ScriptFault> lineFaults;

  // The questions before a change that drop what a window holds ("Unsaved data will be lost, OK?",
  // "Unsaved test(s] will be lost!") are answered so; a save's questions Yes; any other its default.
  Answer dropAnswer = Answer::Default;
  // A save's "Save the test?" asked outside saveListed() is answered so (Default: its default, Yes).
  Answer saveAnswer = Answer::Default;
  std::vector<PromptRequest> asked;
  // Called with every question or message while it is open, before it is answered.
  std::function<void(const PromptRequest&)> whileAsked;
  int dropQuestions() const;
  // The row's save, its questions answered Yes.
  void saveListed();
  size_t storedUnder(int32_t person) const;

  int32_t ann = 0, bo = 0, group = 0;
  // Their names, as openRow() stores them (a play that reads the lines' length gives them long ones).
  QString annName = QStringLiteral("Aas, Ann"), boName = QStringLiteral("Berg, Bo");
  double annWeight = 60.0;  // kg
  std::map<std::string, int32_t> exercises;  // by name

 private:
  void openWindow(const ChoiceRow& row);
  void restBefore(double seconds);
  PromptButton answer(const PromptRequest& request);

  const ChoiceRow* row_ = nullptr;
  simulated_line::SimulatedLine line_;
  unitsim::UnitState lineState_;

  double now_ = 0;
  int ticks_ = 0;
  bool saving_ = false;
};

bool isDropQuestion(const PromptRequest& request);
// Whether a status line begins with what a change of choice dropped (any kind of change).
bool saysChoiceDrop(const QString& line);

}  // namespace kinovar::choice_rule
