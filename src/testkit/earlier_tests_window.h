// The frame of a test window's "earlier tests" window: the names of the person (and what else the
// tests were made on) above one list, or a sheet of lists in tabs, and OK. A window gives only its
// rows; the frame shows them, runs modally over the test window with its ticks held, and says so
// when the stored tests could not be read.
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace kinovar::testkit {

class KitWindow;

struct EarlierTestsList {
  const char* name = "LIST1";  // the list's object name
  QString tab{};               // its tab's title (translated); a window of one list has none
  QStringList columns{};       // the column titles (translated)
  std::vector<QStringList> rows{};
};

struct EarlierTests {
  const char* procedure = "";  // the window's object name ("EarlierJumpTests")
  const char* caption = "";    // its title, translated when shown
  const char* helpTopic = "1091.htm";
  // The names shown above the lists, each by its control (ATHLETENAME, MACHINENAME), cut to 30
  // characters.
  std::vector<std::pair<const char*, QString>> names{};
  std::vector<EarlierTestsList> lists{};
  // Whether every table the rows come from could be read; when not, the window says so first.
  bool complete = true;
};

// Shows the window modally over `window` and returns when OK or Escape closes it.
void showEarlierTests(const EarlierTests& tests, KitWindow& window);

}  // namespace kinovar::testkit
