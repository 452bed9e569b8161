// Answers the import's questions from a script and records what the run told.
#pragma once
#include "exchange/exchange_import.h"

#include <deque>
#include <functional>

namespace kinovar::exchange::testing {

class ScriptedDialogue : public ImportDialogue {
 public:
  std::deque<bool> personAnswers;    // empty: No
  std::deque<bool> exerciseAnswers;  // empty: No
  // What the group window does with its lists; by default it closes after the automatic pairing.
  std::function<void(GroupLists&)> groupWindow = [](GroupLists&) {};
  std::function<void(int)> afterTest;

  QStringList asked;
  QStringList lines;
  int groupWindows = 0;

  bool samePerson(const tables::Record& database, const tables::Record& file) override {
    asked << QStringLiteral("person %1=%2").arg(file.get<int>(u"ATH:ATHID")).arg(database.get<int>(u"ATH:ATHID"));
    return next(personAnswers);
  }
  bool sameExercise(const tables::Record& database, const tables::Record& file) override {
    asked << QStringLiteral("exercise %1=%2")
                 .arg(file.get<int>(u"MAC:MACHINEID"))
                 .arg(database.get<int>(u"MAC:MACHINEID"));
    return next(exerciseAnswers);
  }
  void synchroniseGroups(std::vector<GroupRow> database, std::vector<GroupRow> file) override {
    ++groupWindows;
    GroupLists lists = fillGroupLists(std::move(database), std::move(file));
    pairGroupsByDescription(lists);
    if (!lists.imported.empty()) groupWindow(lists);
  }
  void info(const QString& line) override { lines << line; }
  void imported(int count) override {
    if (afterTest) afterTest(count);
  }

 private:
  static bool next(std::deque<bool>& answers) {
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace kinovar::exchange::testing
