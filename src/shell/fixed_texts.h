// Short texts that lists, forms and reports show for stored codes: side, load-test type, jump
// type, jump phase and Fitts test code. Filled once at start in the user's language and read by
// every window afterwards. A code outside its list gives a blank text, never a fault.
#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace kinovar {

class FixedTexts {
 public:
  using Translate = std::function<QString(const QString&)>;

  // Fills every list; the translated lists pass their English texts through `translate`.
  void fill(const Translate& translate);

  // Side codes 1 both, 2 left, 3 right.
  QString side(int code) const { return at(sides_, code); }
  // Load-test types (TES:TESTTYPE) 1 to 13; codes 7 to 10 have no name.
  QString loadTestType(int code) const { return at(loadTestTypes_, code); }
  // Jump types 1 to 10; 7 to 10 have no name (a jump series shows blank).
  QString jumpType(int code) const { return at(jumpTypes_, code); }
  // Jump phases 1 contact time, 2 fly time.
  QString phase(int code) const { return at(phases_, code); }
  // Fitts test types 1 to 50; 1 to 27 have a code, the rest are blank. Never translated.
  QString fittsTestCode(int code) const { return at(fittsCodes_, code); }

 private:
  static QString at(const std::vector<QString>& list, int code);

  std::vector<QString> sides_, loadTestTypes_, jumpTypes_, phases_, fittsCodes_;
};

// The process-wide lists (SideNames, LoadTestTypeNames, JumpTypeNames, PhaseNames, FittsTestCodes).
FixedTexts& fixedTexts();

// Convenience readers of the process-wide lists, named as the windows use them.
inline QString SideNames(int code) { return fixedTexts().side(code); }
inline QString LoadTestTypeNames(int code) { return fixedTexts().loadTestType(code); }  // alias TestTypeNames
inline QString JumpTypeNames(int code) { return fixedTexts().jumpType(code); }  // alias JumpTypeShortNames
inline QString PhaseNames(int code) { return fixedTexts().phase(code); }  // 1 ContactTimeText, 2 FlyTimeText
inline QString FittsTestCodes(int code) { return fixedTexts().fittsTestCode(code); }  // alias FittsTypeCodes

}  // namespace kinovar
